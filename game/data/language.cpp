#include "game/data/language.hpp"

#include <string_view>

#include "platform/label.hpp"
#include "platform/scene.hpp"

namespace nr {

namespace {

const std::array<const char*, Language::text_count> english = {
    "Press Back one more time to exit the game!",
    "Warning",
    "There is already a game in progress.\n\nWhen you start a new game, the old data is deleted.",
    "Save file not found.",
    "Do you want to try again at the current level?",
    "Please select a place to install.",
};

const std::array<const char*, Language::text_count> korean = {
    "한번 더 누르면 종료합니다.",
    "경고",
    "이미 저장된 게임이 있습니다.\n\n새 게임을 시작하면 저장된 게임은 삭제됩니다.",
    "저장된 게임이 없습니다.",
    "현재 레벨에 다시 도전하시겠습니까?",
    "설치할 자리를 선택해 주세요.",
};

// "ko", also with a region ("ko-KR", "ko_kr").
bool is_korean(const std::string& code) {
    return code.rfind("ko", 0) == 0 && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

}  // namespace

void Language::start() {
    for (std::size_t i = 0; i < text_count; ++i) {
        eng[i] = english[i];
        kor[i] = korean[i];
    }
    for (std::size_t i = 0; i < text_count; ++i) {
        language["eng" + std::to_string(i)] = eng[i];
        language["kor" + std::to_string(i)] = kor[i];
    }
    if (is_korean(scene().input().system_language))
        Show("kor", "KOR");
    else
        Show("eng", "ENG");
}

void Language::Initialized() {
    if (Lan_Button && Lan_Button->text == "KOR")
        Show("eng", "ENG");
    else
        Show("kor", "KOR");
}

void Language::Show(const char* prefix, const char* button_text) {
    korean_ = std::string_view(prefix) == "kor";
    if (Lan_Button) Lan_Button->text = button_text;
    for (std::size_t i = 0; i < eng.size() && i < this_Text.size(); ++i) {
        if (!this_Text[i]) continue;
        auto it = language.find(prefix + std::to_string(i));
        if (it != language.end()) this_Text[i]->text = it->second;
    }
}

}  // namespace nr
