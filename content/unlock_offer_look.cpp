#include "content/unlock_offer_look.hpp"

#include "content/tower_kinds.hpp"
#include "game/data/kind_texts.hpp"
#include "game/data/saved_keys.hpp"
#include "platform/local_text.hpp"
#include "platform/image.hpp"
#include "platform/label.hpp"
#include "platform/scene.hpp"
#include "platform/settings.hpp"

namespace nr {

void UnlockOfferLook::on_enable() {
    int map = scene().settings().get_int(keys::gamelevel, 0);
    if (map < 0 || map > 8) return;
    const TowerKindLook& kind = tower_kinds[static_cast<std::size_t>(map + 2)];
    if (picture) picture->picture = scene().resources().load_picture(kind.picture);
    show_text(name, kind_text_key(kind.name, "name"));
}

}  // namespace nr
