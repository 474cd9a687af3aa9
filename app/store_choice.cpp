/*
 * Picks a store in memory or on disk from the options, and turns a failed open into a message and
 * an exit code. The memory branch returns early and ignores that path; `preset` reaches only this
 * branch. Callers must check `exit_code` before using `settings`, which stays null on failure.
 */
#include "app/store_choice.hpp"

#include <iostream>
#include <stdexcept>
#include <string>

#include "app/paths.hpp"
#include "app/sdl_module.hpp"
#include "platform/host.hpp"
#include "platform/memory_settings.hpp"
#include "platform/sqlite_settings.hpp"  // StoreInUse

namespace nr {

namespace {

// One message, on stderr and, in a window, in a box the player sees.
void tell(const std::string& message, bool window) {
    // Written before the box is tried, so the text is not lost when the SDL module fails to load.
    std::cerr << "nineroads: " << message << '\n';
    if (!window) return;
    try {
        sdl_module().show_error_box("Nine Roads", message.c_str());
    } catch (const BackendError& e) {
        std::cerr << "nineroads: no message box: " << e.what() << '\n';
    }
}

}  // namespace

StoreChoice choose_store(const AppOptions& opts, bool window, const std::vector<StoredValue>& preset) {
    namespace fs = std::filesystem;
    StoreChoice c;
    c.data_dir = opts.data_dir;
    const bool unattended = opts.autoplay > 0 || !opts.script.empty();
    // An explicit folder outranks the unattended rule: autoplay 3 with --data-dir /tmp/x and no
    // --memory-store fails both tests and plays on disk.
    if (opts.memory_store || (c.data_dir.empty() && unattended)) {
        if (!opts.memory_store)
            std::cerr << "nineroads: no --data-dir, so this " << (opts.script.empty() ? "bot" : "script")
                      << " plays on a store in memory; the saved game is not touched\n";
        auto memory = std::make_unique<MemorySettings>();
        for (const StoredValue& v : preset) {
            if (const int* i = std::get_if<int>(&v.value))
                memory->set_int(v.key, *i);
            else
                memory->set_float(v.key, std::get<float>(v.value));
        }
        c.settings = std::move(memory);
        // Relative screenshots go to the current folder.
        if (c.data_dir.empty()) c.data_dir = fs::current_path();
        return c;
    }
    try {
        // Inside the try because default_data_dir throws std::runtime_error when there is no
        // per-user folder, which then also ends in exit code 2.
        if (c.data_dir.empty()) c.data_dir = default_data_dir();
        c.settings = host::open_player_store(c.data_dir.string());
    } catch (const StoreInUse& e) {
        tell("Nine Roads is already running with this data folder: " + e.dir(), window);
        c.exit_code = 2;
    } catch (const std::runtime_error& e) {
        tell(std::string("cannot open the settings store: ") + e.what(), window);
        c.exit_code = 2;
    }
    return c;
}

}  // namespace nr
