/*
 * Describes the command line to CLI11 and turns the arguments into AppOptions. Each option is
 * bound to a field, so parsing writes straight into the result, and its checks turn down bad
 * values before a store or window is opened. Rules about which options need or exclude each other
 * follow the options they name. An exit code is set only when the program should stop here, after
 * help or an error.
 */
#include "app/options.hpp"

#include "game/data/tower_kinds.hpp"

#include <CLI/CLI.hpp>

#include <cmath>
#include <ostream>

namespace nr {

namespace {

// A raw string, so line breaks and columns reach the user as they stand here, and the \n in
// expect-text stays a backslash and an n. The exit codes repeat what main and GameLoop::finish
// return and have to change with them.
constexpr const char* kScriptHelp = R"(Scenario scripts (--script), one step a line; '#' starts a comment:
  press PATH                    press the button at PATH (fails if missing, inactive or not interactable)
  frames N                      run N frames
  seconds S                     run frames until S seconds of game time have passed
  back                          the back key goes down in the next frame
  expect-key KEY VALUE          the stored setting KEY (may hold spaces) is VALUE (int, or float within 1e-4)
  expect-text PATH TEXT         the label at PATH shows TEXT (spaces kept, \n is a line break)
  expect-active PATH true|false the object is active in the hierarchy
  screenshot FILE               write a PNG of the canvas (relative to --data-dir)
  print-position PATH           print "position PATH X Y", the window point of the object's centre
  expect-fit                    every label shown fits its rect, every button shown is 110 x 110 or more
  expect-translated             no label shown still in English while another language is shown
PATH is object names joined by '/', matched at the end of the full path; #N is child N.
Put a PATH with spaces in double quotes for expect-text ("Tower_UI/Wood Tower").
A failed step exits 1; the game quitting during a script exits 0.
Exit codes: 0 done, 1 a scenario step failed or a screenshot could not be written, 2 bad flags,
no display, no writable settings store, or another instance on the data folder, 3 changes that
could not be saved were lost.)";

// CLI11's own range check prints the double limits in full; this one says it plainly.
const CLI::Validator kNotNegative(
    [](std::string& value) -> std::string {
        // Looks at the text, not at a number: "-5" is refused here, while "abc" passes and is left
        // to the conversion. An empty string returned from a validator means the value is
        // accepted.
        if (!value.empty() && value.front() == '-') return "must be 0 or more, not " + value;
        return std::string();
    },
    "0 or more", "not negative");

// CLI11's range check lets NaN through (every comparison with it is false).
const CLI::Validator kFinite(
    [](std::string& value) -> std::string {
        double d = 0;
        // Text that is no number passes, since the conversion to the field reports it; "nan" and
        // "inf" do convert and are refused here.
        if (CLI::detail::lexical_cast(value, d) && !std::isfinite(d)) return "must be a finite number, not " + value;
        return std::string();
    },
    "finite", "finite");

// An empty --data-dir would quietly mean the per-user folder, the one place a test must not touch.
const CLI::Validator kNotEmpty(
    [](std::string& value) -> std::string {
        if (value.empty()) return "must name a folder (leave the flag out for the per-user folder)";
        return std::string();
    },
    "not empty", "not empty");

}  // namespace

ParsedOptions parse_options(int argc, char** argv, std::ostream& out, std::ostream& err) {
    ParsedOptions result;
    AppOptions& o = result.options;
    CLI::App app{"Nine Roads: a portrait tower-defence game.", "nineroads"};
    app.footer(kScriptHelp);
    app.add_flag("--headless", o.headless, "Run without a window or audio device, with a fixed frame time");
    // main takes a negative count as "none given", and the check keeps users from entering one.
    // The help text spells out the default because it depends on the kind of run.
    app.add_option("--frames", o.frames, "Stop after N frames (default: until the game quits; 600 when headless; a script runs to its end)")
        ->type_name("N")
        ->check(kNotNegative);
    app.add_option("--seed", o.seed, "Seed of the random numbers (0 to 4294967295)")->type_name("N")->capture_default_str();
    app.add_option("--data-dir", o.data_dir,
                   "Folder of the saved settings (default: the per-user data folder; in memory for --autoplay and --script)")
        ->type_name("DIR")
        ->check(kNotEmpty);
    // Only the file's existence is checked here; main reads and parses it before it opens a store
    // or window.
    app.add_option("--script", o.script, "Run the scenario script FILE and exit with its result")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--assets", o.assets, "Folder of pictures, fonts and sound (default: the build's assets)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    // The lower end keeps the step above zero: if no time passed in a frame, a script's "seconds"
    // step could not reach its end.
    app.add_option("--frame-time", o.frame_time, "Seconds per frame in headless and scripted runs")
        ->type_name("S")
        ->capture_default_str()
        ->check(kFinite)
        ->check(CLI::Range(0.0001, 1.0));
    app.add_flag("--memory-store", o.memory_store, "Keep settings in memory only (nothing is saved)");
    // The match is case-sensitive, so "EN" is refused. Left out, the field stays empty and main
    // asks the backend for the system's language.
    app.add_option("--lang", o.lang, "Language instead of the system's")->type_name("LANG")->check(CLI::IsMember({"en", "ko"}));
    // A name added here must also be known to ad_mode_from_name, or main falls back to AdMode::Ok
    // without a message.
    app.add_option("--ads", o.ads, "Behaviour of the simulated ad network")
        ->type_name("MODE")
        ->capture_default_str()
        ->check(CLI::IsMember({"ok", "fail", "slow"}));
    app.add_flag("--print-layout", o.print_layout,
                 "Print \"layout X Y W H PATH\" for every object with a rect (centre and size in window points) once the window shows its first frame, then \"input shown\" after each frame with a click, a lift of the pointer or a key is drawn");
    app.add_flag("--print-events", o.print_events,
                 "Print what happens, one line each: \"click PATH\" when a button acts, \"sound NAME\" when an effect starts, \"second N\" for each second of real time in the window");
    app.add_flag("--demo", o.demo, "Show the engine's demo scene instead of the game");
    // The range starts at 1 because main reads 0 as "no bot asked for".
    app.add_option("--autoplay", o.autoplay, "Let a bot play WAVES waves from a new game, one line per wave")
        ->type_name("WAVES")
        ->check(CLI::Range(1, 100000));
    // The upper end is the number of maps that assets/maps/maps.json lists, checked once it is read.
    app.add_option("--map", o.map, "Map number the autoplay bot plays (0 Easy0 ... 8 Hard2 with the shipped maps)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    // The upper end follows the size of the catalogue; the cast gives both ends of the range the
    // same type.
    app.add_option("--bot-kinds", o.bot_kinds, "Tower kinds the autoplay bot may build: the first N of the catalogue (2: wood and stone)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(1, static_cast<int>(nr::tower_kind_count)));
    // main compares with "cheapest" only and takes any other name as value, so a new strategy
    // needs a branch there as well.
    app.add_option("--bot-strategy", o.bot_strategy,
                   "What the autoplay bot builds: value (most worth per coin) or cheapest (the cheapest kind on every place first)")
        ->type_name("NAME")
        ->capture_default_str()
        ->check(CLI::IsMember({"value", "cheapest"}));
    auto* forecast = app.add_flag("--forecast", o.forecast,
                                  "Print the forecast of the saved match's next wave (\"forecast level L runs R life_lost "
                                  "min A median B max C defeats K\") and exit; needs --headless and --data-dir, changes nothing stored");
    // Without --forecast this option is an error, not silently ignored.
    app.add_option("--runs", o.forecast_runs, "Copies of the board the forecast plays")
        ->type_name("R")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024))
        ->needs(forecast);
    auto* record = app.add_option("--record", o.record,
                                  "Write the game into the replay FILE: flags, seed, the store at the start, every input and time step")
                       ->type_name("FILE");
    auto* replay = app.add_option("--replay", o.replay,
                                  "Play the replay FILE back (headless or in the window) on an in-memory store; exits 1 if the game goes another way")
                       ->type_name("FILE")
                       ->check(CLI::ExistingFile);
    // CLI11 applies an exclusion in both directions, so declaring it on one side is enough.
    replay->excludes(record);
    // main takes seed, language, ads and demo from the replay file, and a script or bot would be a
    // second player. Defaults do not count as given, so the preset --seed and --ads do not trigger
    // this.
    for (const char* other : {"--script", "--autoplay", "--seed", "--demo", "--lang", "--ads"})
        replay->excludes(app.get_option(other));
    app.add_flag("--print-hashes", o.print_hashes, "Print \"hash F H\", the state hash after each frame F");
    app.add_option("--final-screenshot", o.final_screenshot, "Write a PNG of the last frame into FILE when the run ends")
        ->type_name("FILE");
    app.add_flag("--dump-store", o.dump_store, "Print every stored key (\"store TYPE KEY VALUE\", sorted) when the run ends");
    // get_option throws for a name that has not been added yet, so these lines must stay below the
    // options they look up.
    forecast->needs(app.get_option("--headless"));
    forecast->needs(app.get_option("--data-dir"));
    for (const char* other : {"--script", "--autoplay", "--replay", "--record"}) forecast->excludes(app.get_option(other));
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {
        // Help arrives as an exception too. Success derives from ParseError, so it has to be
        // caught first, or --help would be reported as an error.
        result.exit_code = app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "nineroads: " << e.what() << "\nrun with --help to see the options\n";
        // One code for every kind of bad flag, in place of CLI11's own, as the help text promises.
        result.exit_code = 2;
    }
    // After an error the options may be only partly filled, so a caller has to look at exit_code
    // first, as main does.
    return result;
}

}  // namespace nr
