// brenvik-match in-process: its inputs, typed through the toolkit's event handling,
// give the very rows, files and messages brenvik-sweep gives for the same command line.
#include "match_fixture.h"
#include "request/option_words.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <unistd.h>

// A text each option takes, written out here rather than drawn from the program.
const std::map<std::string, std::string> sampleTexts = {
    {"--cc", "1998"},
    {"--ci", "122"},
    {"--cf", "0.07"},
    {"--rpm", "3000:6000:500"},
    {"--ve", "3000:90,5000:97"},
    {"--psi", "2500:5,4000:18"},
    {"--bar", "1.2"},
    {"--ratio", "2.1"},
    {"--target-hp", "250"},
    {"--boost-at", "manifold"},
    {"--units", "metric"},
    {"--options", "saved.brenvik"},
    {"--target-kw", "150"},
    {"--temp-f", "86"},
    {"--temp-c", "25"},
    {"--turbo-eff", "map"},
    {"--inter-eff", "70"},
    {"--drop-psi", "1"},
    {"--drop-bar", "0.1"},
    {"--baro-psi", "14.2"},
    {"--baro-inhg", "29.5"},
    {"--baro-kpa", "98"},
    {"--altitude-ft", "5000"},
    {"--altitude-m", "800"},
    {"--inlet-loss-psi", "0.4"},
    {"--inlet-loss-bar", "0.03"},
    {"--turbos", "2"},
    {"--afr", "12.5"},
    {"--bsfc", "0.55"},
    {"--turbine-eff", "3000:60,6000:68"},
    {"--turbine-eff-factor", "0.9"},
    {"--turbine", "turbine.csv"},
    {"--turbine-reference", "288 K, 1 bar"},
    {"--vane", "0.4"},
    {"--turbine-flow-unit", "kg_s"},
    {"--egt-f", "1500"},
    {"--egt-c", "3000:800,6000:880"},
    {"--back-psi", "1"},
    {"--back-bar", "0.05"},
    {"--map", "a,b.csv"},
    {"--map-flow-unit", "kg_s"},
    {"--map-reference", "298 K, 1 bar"},
    {"--rank-csv", "rank.csv"},
    {"--speed-line", "60000"},
    {"--log", "pull.csv"},
    {"--log-column", "map=Boost (bar):bar"},
    {"--log-wot", "80"},
    {"--log-time", "1:4.5"},
    {"--log-csv", "points.csv"},
    {"--inertia", "4.4e-5"},
    {"--spool-at", "3500"},
    {"--ramp", "2000:6500:500"},
    {"--spool-step-ms", "0.5"},
    {"--charge-volume", "6"},
    {"--exhaust-volume", "2"},
    {"--friction-w", "100"},
    {"--gate-spring-psi", "12"},
    {"--exhaust-wall-kg", "9"},
    {"--spool-from-psi", "-7"},
    {"--spool-from-egt-f", "1100"},
    {"--spool-from-egt-c", "600"},
    {"--vane-rate", "2"},
    {"--log-steady", "100"},
    {"--log-min-hits", "3"},
    {"--log-table", "as-read.csv"},
    {"--spool-csv", "spool.csv"},
    {"--svg", "line.svg"},
    {"--png", "line.png"},
    {"--size", "1600x1000"},
    {"--surge-margin", "15"},
};

// Reduces a command line to option and text pairs in sorted order, so that two lines compare equal
// whenever they hold the same options in a different sequence. Nothing is merged: an option given
// twice stays two pairs, but which of the two came first is lost.
std::vector<std::pair<std::string, std::string>>
sortedOptions(const std::vector<std::string>& args) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const GivenOption& g : readOptionWords(args).given)
        out.push_back({g.name, g.text});
    std::sort(out.begin(), out.end());
    return out;
}

// Command lines that hold every option the sweep takes, each with a complete engine,
// and the issue's own.
std::vector<std::vector<std::string>> everyOptionLines() {
    // Words alternate between an option and its value, and the loop below steps over them two at a
    // time. An option without a value put in here would shift all the pairs after it.
    const std::vector<std::string> engine = {
        "--cc",   "2000",     "--rpm", "3000:6000:500", "--ve", "90",    "--psi",
        "15",     "--temp-c", "25",    "--turbo-eff",   "72",   "--afr", "12.5",
        "--bsfc", "0.55",     "--map", "x.csv"};
    std::vector<std::vector<std::string>> lines;
    for (const OptionEntry& s : optionTable()) {
        if (s.option == Option::help || s.option == Option::version)
            continue;
        // The option in place of the engine's own for its quantity, or added.
        std::vector<std::string> args;
        const std::string name = s.name;
        // Keeps the base pairs whose quantity differs from this option's. For --cc the pair "--cc
        // 2000" is left out and "--cc 1998" goes on at the end, so the line never states one
        // quantity twice. The result of findOption is used unchecked, so the names in engine have
        // to be in the option table.
        for (size_t i = 0; i < engine.size(); i += 2)
            if (findOption(engine[i])->quantity != s.quantity)
                args.insert(args.end(), {engine[i], engine[i + 1]});
        args.push_back(name);
        // Options that take no value go in alone. For the others at() throws when the sample is
        // missing, so a new option with a value needs an entry in sampleTexts.
        if (s.kind != ValueKind::none)
            args.push_back(sampleTexts.at(name));
        lines.push_back(args);
    }
    // A power target in place of a boost, and no map.
    lines.push_back({"--cc", "2000", "--rpm", "3000:6000:500", "--ve", "90", "--target-kw", "150",
                     "--afr", "12.5", "--bsfc", "0.55", "--temp-c", "25", "--turbo-eff", "72"});
    // Covers a repeated --map, written once with an equals sign and once as two words, together
    // with the options --csv and --all, which have no value here.
    lines.push_back({"--cc",        "2000",  "--rpm",      "3000",        "--ve",
                     "90",          "--psi", "15",         "--temp-c",    "25",
                     "--turbo-eff", "72",    "--drop-bar", "0.1",         "--inlet-loss-bar",
                     "0.02",        "--csv", "--all",      "--map=a.csv", "--map",
                     "b.csv"});
    return lines;
}

// Every option goes through the form and back unchanged.
TEST(MatchForm, EveryOptionGoesThroughTheFormAndBackUnchanged) {
    for (const OptionEntry& s : optionTable())
        if (s.kind != ValueKind::none) {
            // Asserted before everyOptionLines is called, because that would throw on a missing
            // sample without saying which option lacks it.
            ASSERT_EQ(sampleTexts.count(s.name), 1u) << s.name;
        }
    const std::vector<std::vector<std::string>> lines = everyOptionLines();
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(commandLine(args));
        // There and back through the form's data alone, with no window; the window test further
        // down sends the same lines through the real widgets.
        const std::vector<std::string> back = sweepArguments(formFromArguments(args));
        EXPECT_EQ(sortedOptions(back), sortedOptions(args)) << commandLine(back);
        std::vector<GivenOption> given = readOptionWords(args).given;
        // A line need not make a valid request to pass. What counts is that the words which came
        // back are judged as the given ones were, with the same fault text or the same lack of
        // one.
        EXPECT_EQ(describe(readRequest(readOptionWords(back).given).fault),
                  describe(readRequest(given).fault));
    }
    // Words of plain characters stay bare, colons and commas included. The space in the file name
    // calls for single quotes, and since an apostrophe can't stand inside those, the quote is
    // closed, an escaped apostrophe added and the quote opened again.
    EXPECT_EQ(commandLine({"--psi", "2500:5,4000:18", "--map", "my map's.csv"}),
              "--psi 2500:5,4000:18 --map 'my map'\\''s.csv'");
}

// The cases run in order on one window, and the second types only what differs from the first. Its
// expected line still holds --ci 122, the speeds, the --ve curve, --temp-f 86, --inter-eff 60 and
// --drop-psi 1 from the case before, so the cases can be neither swapped nor run alone.
TEST_F(MatchTest, TypedInputsGiveTheSweepsRows) {
    struct Case {
        const char* name;
        std::function<void()> enter;
        std::vector<std::string> sweep;
    };
    const std::string small = examples + "/small-compressor.csv";
    const Case cases[] = {
        {"units and curves",
         [] {
             // A field is looked up by one fixed option of its quantity, whatever unit is chosen.
             // The number is typed into the field of Option::cc, yet it comes out as --ci 122
             // because of this choice.
             chooseOption(Option::ci);
             type(input(Option::cc), "122");
             type(input(Option::rpm, 0), "3000");
             type(input(Option::rpm, 1), "6000");
             type(input(Option::rpm, 2), "500");
             setCurve(curve(Option::ve), {{"3000", "88"}, {"5500", "99"}});
             chooseOption(Option::bar);
             // A single point with an empty speed stands for one value at all speeds and is
             // written as plain "1.1". Points with speeds, as for --ve above, become
             // "3000:88,5500:99".
             setCurve(curve(Option::psi), {{"", "1.1"}});
             chooseOption(Option::tempF);
             type(input(Option::tempC), "86");
             type(input(Option::turboEff), "70");
             type(input(Option::interEff), "60");
             type(input(Option::dropPsi), "1");
         },
         {"--ci", "122", "--rpm", "3000:6000:500", "--ve", "3000:88,5500:99", "--bar", "1.1",
          "--temp-f", "86", "--turbo-eff", "70", "--inter-eff", "60", "--drop-psi", "1"}},
        {"altitude, twin turbos, power target and the map's efficiency",
         [&] {
             // The power target takes the place of the boost: the expected line has --target-kw
             // 186 where the first case had --bar 1.1.
             chooseOption(Option::targetKw);
             type(input(Option::targetHp), "186");
             chooseOption(Option::altitudeFt);
             type(input(Option::baroPsi), "5000");
             chooseOption(Option::inletLossBar);
             type(input(Option::inletLossPsi), "0.03");
             type(input(Option::turbos), "2");
             type(input(Option::afr), "12.5");
             type(input(Option::bsfc), "0.55");
             // Setting an FLTK choice from code does not run its callback, so the callback is
             // called by hand as a user's pick would do. Item 1 is the one that comes out as
             // "map".
             word(Option::turboEff)->value(1);
             word(Option::turboEff)->do_callback();
             openMap(*w, small, 0);
         },
         {"--ci",
          "122",
          "--rpm",
          "3000:6000:500",
          "--ve",
          "3000:88,5500:99",
          "--target-kw",
          "186",
          "--temp-f",
          "86",
          "--turbo-eff",
          "map",
          "--inter-eff",
          "60",
          "--drop-psi",
          "1",
          "--altitude-ft",
          "5000",
          "--inlet-loss-bar",
          "0.03",
          "--turbos",
          "2",
          "--afr",
          "12.5",
          "--bsfc",
          "0.55",
          "--map",
          small}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        // Has to hold before the rows are compared: under a fault the window keeps its last good
        // rows, and those would belong to an earlier state.
        ASSERT_EQ(w->fault, "");
        // The --csv goes into a copy, for the sweep's run alone. The arguments read back from the
        // window are compared with the unchanged list, and here their order counts as well.
        EXPECT_EQ(windowCsv(), sweepOutput([&] {
                      std::vector<std::string> a = c.sweep;
                      a.push_back("--csv");
                      return a;
                  }()));
        EXPECT_EQ(currentArguments(*w), c.sweep);
    }
}

// The same through the real window's fields and unit choices.
TEST_F(MatchTest, EveryOptionGoesThroughTheWindowAndBackUnchanged) {
    // All lines go through the same window one after the other, so fillForm also has to clear what
    // the line before left behind; a leftover option would show up as an extra pair.
    for (const std::vector<std::string>& args : everyOptionLines()) {
        SCOPED_TRACE(commandLine(args));
        fillForm(*w, formFromArguments(args));
        EXPECT_EQ(sortedOptions(currentArguments(*w)), sortedOptions(args));
    }
}

// Typed into a field whose unit came from the command line, a value keeps that unit:
// no second option for the same quantity.
TEST_F(MatchTest, AValueTypedKeepsTheUnitTheCommandLineGave) {
    fillForm(*w, formFromArguments({"--cc",
                                    "2000",
                                    "--rpm",
                                    "3000:6000:500",
                                    "--ve",
                                    "90",
                                    "--target-kw",
                                    "150",
                                    "--afr",
                                    "12.5",
                                    "--bsfc",
                                    "0.55",
                                    "--temp-c",
                                    "25",
                                    "--turbo-eff",
                                    "72",
                                    "--drop-bar",
                                    "0.1",
                                    "--inlet-loss-bar",
                                    "0.02"}));
    recompute(*w);
    EXPECT_EQ(w->fault, "");
    // These fields are looked up by their psi and hp options although the form was filled in bar
    // and kW. The typed 0.2 has to come back as --drop-bar 0.2.
    type(input(Option::dropPsi), "0.2");
    type(input(Option::inletLossPsi), "0.03");
    type(input(Option::targetHp), "160");
    EXPECT_EQ(w->fault, "");
    const std::vector<std::string> args = currentArguments(*w);
    for (const auto& [option, text] : std::vector<std::pair<std::string, std::string>>{
             {"--drop-bar", "0.2"}, {"--inlet-loss-bar", "0.03"}, {"--target-kw", "160"}}) {
        // The word after an option is its value. The count then makes sure that the old value was
        // replaced and not joined by a second one.
        const auto at = std::find(args.begin(), args.end(), option);
        ASSERT_NE(at, args.end()) << option;
        EXPECT_EQ(*(at + 1), text);
        EXPECT_EQ(std::count(args.begin(), args.end(), option), 1);
    }
    // The same quantities in their other units must not appear, nor --psi, since the power target
    // stands in its place.
    for (const char* absent : {"--drop-psi", "--inlet-loss-psi", "--psi", "--target-hp"})
        EXPECT_EQ(std::count(args.begin(), args.end(), absent), 0) << absent;
}

// A number no engine makes is refused with its range, the field marked, the last
// good rows kept.
TEST_F(MatchTest, ABoostNoEngineMakesIsRefusedAndMarked) {
    // Typed key by key, the last text that made sense was 21.
    setCurve(curve(Option::psi), {{"", "21"}});
    ASSERT_EQ(w->fault, "");
    // The rows at 21 psi, which have to survive the refused number below.
    const std::string before = windowCsv();
    setCurve(curve(Option::psi), {{"", "2122232425262728293031"}});
    // Refused by the range of the option itself, before any speed comes into it, so the message
    // names no rpm.
    EXPECT_EQ(w->fault, "--psi \"2122232425262728293031\": must be from 0 to 150 psi");
    EXPECT_NE(curve(Option::psi)->valueInput(0)->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(windowCsv(), before);
    setCurve(curve(Option::psi), {{"", "140"}});
    // 140 is within 0 to 150, so this refusal comes from the pressure ratio instead: (140 + 14.7)
    // / 14.7 = 10.5238. Searching backwards from position 0 can match only at the start, so the
    // rest of the message is left open.
    EXPECT_EQ(w->fault.rfind("--psi \"140\": the pressure ratio at 2000 rpm is 10.5238", 0), 0u)
        << w->fault;
    setCurve(curve(Option::psi), {{"", "15"}});
    EXPECT_EQ(w->fault, "");
    EXPECT_EQ(curve(Option::psi)->valueInput(0)->color(), FL_BACKGROUND2_COLOR);
}

// The files the window reads, through a fake file source that counts each file's reads
// and reads the disk.
struct CountedReads {
    // A path that was never read has no entry. Comparing the whole map with the expected one
    // therefore also shows that no other file was touched.
    std::map<std::string, int> byPath;
};

// Wraps the disk's three readers so that each adds to the count of its path and then passes the
// call on. The disk source is copied into each reader, but the counts are held by reference and
// must outlive the last read made through the returned source.
FileSource countingDisk(CountedReads& counts) {
    const FileSource disk = diskFiles();
    FileSource counted;
    // The count goes up before the disk is asked, so a read that fails is counted too.
    counted.compressorMap = [&counts, disk](const std::string& path, const MapFileDefaults& d) {
        ++counts.byPath[path];
        return disk.compressorMap(path, d);
    };
    counted.turbineMap = [&counts, disk](const std::string& path, const TurbineFileDefaults& d) {
        ++counts.byPath[path];
        return disk.turbineMap(path, d);
    };
    counted.log = [&counts, disk](const std::string& path, const std::vector<LogColumnPick>& p,
                                  const LogRows& rows) {
        ++counts.byPath[path];
        return disk.log(path, p, rows);
    };
    return counted;
}

// Each file is read once when it is opened, and not again while it stays as it was,
// whatever is typed or chosen (another vane position of a variable-vane table too).
TEST_F(MatchTest, EachFileIsReadOncePerChange) {
    // A copy in the test's own folder, because the file is changed further down and the example
    // must stay as it is. The inner block closes both streams, which puts the copy on disk before
    // the window opens it.
    const std::string map = folder + "/map.csv";
    {
        std::ifstream in(examples + "/small-compressor.csv", std::ios::binary);
        std::ofstream out(map, std::ios::binary);
        out << in.rdbuf();
    }
    const std::string turbine = examples + "/vnt-turbine.txt";
    const std::string log = examples + "/pull-log.csv";
    CountedReads reads;
    w->files.from = countingDisk(reads);
    type(input(Option::afr), "12");
    type(input(Option::bsfc), "0.55");
    // Cleared before each step, so that every comparison sees the reads of that step alone.
    reads.byPath.clear();
    ASSERT_TRUE(openMap(*w, map, 0));
    EXPECT_EQ(reads.byPath, (std::map<std::string, int>{{map, 1}}));
    reads.byPath.clear();
    ASSERT_TRUE(openTurbine(*w, turbine)); // several vane positions: the lowest is taken
    EXPECT_EQ(reads.byPath, (std::map<std::string, int>{{turbine, 1}}));
    reads.byPath.clear();
    ASSERT_TRUE(openLog(*w, log));
    EXPECT_EQ(reads.byPath, (std::map<std::string, int>{{log, 1}}));
    EXPECT_EQ(w->fault, "");
    reads.byPath.clear();
    for (const char* text : {"71", "72", "73", "74"})
        type(input(Option::turboEff), text);
    position(Option::vane)->value("0.8");
    position(Option::vane)->do_callback();
    // Shows that the new vane position reached the results in use. Without this, the empty count
    // below could also mean that nothing had been worked out again.
    EXPECT_EQ(w->good.used.turbine.defaults.vane, 0.8);
    EXPECT_EQ(reads.byPath, (std::map<std::string, int>{}));
    // Changed on disk: read again at the next key press, once.
    { std::ofstream(map, std::ios::app) << "# changed\n"; }
    // Typing "72" takes more than one key, and each key works the rows out again, yet the count is
    // one: the first read after the change serves the later keys as well.
    type(input(Option::turboEff), "72");
    EXPECT_EQ(reads.byPath, (std::map<std::string, int>{{map, 1}}));
    EXPECT_EQ(w->fault, "");
}

TEST_F(MatchTest, ABadEntryIsMarkedWithTheSweepsMessageAndTheLastGoodRowsStay) {
    type(input(Option::interEff), "70");
    ASSERT_EQ(w->fault, "");
    const std::string before = windowCsv();
    const std::string shown = rowsShown();
    // One key more makes "70" into "70x": the rows of 70 are the last good ones.
    Fl::focus(input(Option::interEff));
    // The cursor goes to the end, so that the key is added after "70" and not put in front of it
    // or inside it.
    input(Option::interEff)->position(input(Option::interEff)->size());
    key('x', "x");
    // The arguments carry the faulty text as typed, so the sweep is handed the same "70x" and can
    // be held to the same message. The window shows that message without the program's name and
    // the line end.
    std::vector<std::string> args = currentArguments(*w);
    const std::string sweepSays = sweepOutput(args, true);
    EXPECT_EQ("brenvik-sweep: " + w->fault + "\n", sweepSays);
    EXPECT_NE(input(Option::interEff)->color(), FL_BACKGROUND2_COLOR);
    EXPECT_EQ(windowCsv(), before);
    EXPECT_EQ(rowsShown(), shown);
    type(input(Option::interEff), "70");
    EXPECT_EQ(w->fault, "");
    EXPECT_EQ(input(Option::interEff)->color(), FL_BACKGROUND2_COLOR);
}

// A key press draws again what it changes (the rows, the charts, a field whose fault
// tint comes or goes), not every field of the form.
TEST_F(MatchTest, AKeyPressDrawsAgainWhatItChangesOnly) {
    setCurve(curve(Option::psi), {{"2000", "10"}, {"7000", "15"}});
    ASSERT_EQ(w->fault, "");
    Fl_Input* typed = curve(Option::psi)->valueInput(1);
    // The other value of the same curve. It is left alone while the curve is good, but is tinted
    // with the rest when any part of the curve is at fault.
    Fl_Input* sameCurve = curve(Option::psi)->valueInput(0);
    const std::vector<Fl_Widget*> untouched = {input(Option::cc),
                                               input(Option::turboEff),
                                               input(Option::interEff),
                                               input(Option::rpm, 0),
                                               input(Option::rpm, 2),
                                               curve(Option::ve)->valueInput(0),
                                               sameCurve};
    Fl::focus(typed);
    typed->position(typed->size());
    // Sends one key from a fully drawn state. A failed assertion in here leaves only this lambda
    // and not the test, and the key is then not sent.
    auto keyThenLook = [&](int keysym, const char* text) {
        // Everything drawn first (the server shows the window, then it is drawn), waited
        // for up to a few seconds: nothing is damaged before the key.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (w->window->damage() && std::chrono::steady_clock::now() < until)
            Fl::wait(0.01);
        // Drawing clears a widget's damage and a call for redrawing sets it. Starting from zero,
        // whatever damage is found after the key was caused by that key, as long as nothing is
        // drawn before the checks look at it.
        ASSERT_EQ(w->window->damage(), 0);
        for (Fl_Widget* field : untouched)
            ASSERT_EQ(field->damage(), 0);
        key(keysym, text);
    };
    // Takes the last digit off "15", which leaves the valid boost "1": new rows and charts, and no
    // tint to change.
    keyThenLook(FL_BackSpace, ""); // "1"
    ASSERT_EQ(w->fault, "");
    EXPECT_NE(w->table->damage(), 0);
    EXPECT_NE(w->charts.view->damage(), 0);
    for (Fl_Widget* field : untouched)
        EXPECT_EQ(field->damage(), 0) << field->label();
    keyThenLook('x', "x"); // "1x": the whole curve is marked
    ASSERT_NE(w->fault, "");
    EXPECT_NE(sameCurve->color(), FL_BACKGROUND2_COLOR);
    EXPECT_NE(sameCurve->damage(), 0);
    // The fault belongs to the boost curve, so a field outside that curve is not drawn again even
    // now.
    EXPECT_EQ(input(Option::turboEff)->damage(), 0);
    keyThenLook(FL_BackSpace, ""); // "1" again: the marks go
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(sameCurve->color(), FL_BACKGROUND2_COLOR);
    EXPECT_NE(sameCurve->damage(), 0);
    // From one good value to another no tint comes or goes, so the neighbouring value stays
    // undrawn while the table changes.
    keyThenLook('6', "6"); // "16"
    ASSERT_EQ(w->fault, "");
    EXPECT_EQ(sameCurve->damage(), 0);
    EXPECT_NE(w->table->damage(), 0);
}

TEST_F(MatchTest, AFaultyMapKeepsThePreviousOne) {
    const std::string small = examples + "/small-compressor.csv";
    ASSERT_TRUE(openMap(*w, small, 0));
    const std::string before = windowCsv();
    const std::string bad = folder + "/bad-map.csv";
    {
        std::ofstream out(bad);
        out << "curve,corrected_flow_lb_min,pressure_ratio\nsurge,10,1.2\nsurge,x,2\n";
    }
    EXPECT_FALSE(openMap(*w, bad, 0));
    EXPECT_EQ(w->fault, "--map: " + bad + ":3: the flow \"x\" is not a number");
    EXPECT_EQ(w->maps, std::vector<std::string>{small});
    EXPECT_EQ(windowCsv(), before);
    // A second map compares two compressors, side by side.
    ASSERT_TRUE(openMap(*w, examples + "/large-compressor.csv", 1));
    // Index 1 lies just past the one map held, so this file joins it. The rejected file above was
    // opened at index 0, the place of the map that was kept.
    EXPECT_EQ(w->good.maps.compressors.size(), 2u);
    EXPECT_EQ(w->answers.table.ranking.size(), 2u);
}

TEST_F(MatchTest, SavedFilesAreWhatTheSweepWrites) {
    const std::vector<std::string> args = currentArguments(*w);
    ASSERT_EQ(w->fault, "");
    // Endings are read in any letter case.
    for (const std::string extension : {".csv", ".svg", ".png", ".CSV", ".Svg", ".PNG"}) {
        SCOPED_TRACE(extension);
        // Two names, so that the window's file and the sweep's can't overwrite each other. Both
        // keep the ending's letter case, while the sweep's option is chosen by the lower-case
        // form.
        const std::string mine = folder + "/saved" + extension;
        const std::string theirs = folder + "/sweep-wrote" + extension;
        ASSERT_TRUE(saveTo(*w, mine));
        EXPECT_EQ(std::string(w->status->label()), "saved \"" + mine + "\"");
        std::vector<std::string> sweep = args;
        std::string stdoutText;
        const std::string kind = lowerCase(extension);
        // The sweep prints its rows to standard output but writes a picture to a named file, so
        // the two kinds are fetched in different ways.
        if (kind == ".csv") {
            sweep.push_back("--csv");
            stdoutText = sweepOutput(sweep);
            EXPECT_EQ(fileText(mine), stdoutText);
        } else {
            sweep.push_back(kind == ".svg" ? "--svg" : "--png");
            sweep.push_back(theirs);
            sweepOutput(sweep);
            EXPECT_EQ(fileText(mine), fileText(theirs));
            // Two empty files would be equal as well; the size makes sure that there is a picture
            // to compare.
            EXPECT_GT(fileText(mine).size(), 1000u);
        }
    }
}

TEST_F(MatchTest, ASaveThatFailsOrHasNoKnownEndingSaysSoAndWritesNothing) {
    // The first two names are refused for their ending. The other two have a known ending and fail
    // on the disk: full.csv opens but takes no bytes, and missing/rows.csv can't be created as its
    // folder does not exist.
    const struct {
        std::string path, fault;
    } cases[] = {
        {folder + "/rows.txt",
         "\"" + folder +
             "/rows.txt\": not saved; the name must end in .csv (rows), .svg or .png "
             "(the picture)"},
        {folder + "/rows", "\"" + folder +
                               "/rows\": not saved; the name must end in .csv (rows), .svg or "
                               ".png (the picture)"},
        {folder + "/full.csv", "\"" + folder + "/full.csv\": not saved: no space left on device"},
        {folder + "/missing/rows.csv",
         "\"" + folder + "/missing/rows.csv\": not saved: no such file or directory"},
    };
    // A device that takes no byte, under a name with a known ending.
    ASSERT_EQ(symlink("/dev/full", (folder + "/full.csv").c_str()), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(saveTo(*w, c.path));
        EXPECT_EQ(w->fault, c.fault);
        // An FLTK label may be null, which counts here as an empty one.
        EXPECT_STREQ(w->status->label() ? w->status->label() : "", "");
    }
    // Nothing but the link is left: no half-written file.
    EXPECT_EQ(std::system(("test \"$(ls -A '" + folder + "')\" = full.csv").c_str()), 0);
}

// A saved match is the sweep's own command line: the sweep reads it back to the same
// rows, and it opens into another window as it was saved.
TEST_F(MatchTest, ASavedMatchReproducesExactly) {
    fillForm(*w,
             formFromArguments({"--ci", "122", "--rpm", "3000:6000:500", "--ve", "3000:88,5500:99",
                                "--bar", "1.1", "--temp-f", "86", "--turbo-eff", "70", "--drop-bar",
                                "0.05", "--units", "metric"}));
    openMap(*w, examples + "/small-compressor.csv", 0);
    ASSERT_EQ(w->fault, "");
    // The space in the name checks that the path is handled as one word when it is saved, opened
    // and passed to the sweep.
    const std::string saved = folder + "/my match.brenvik";
    ASSERT_TRUE(saveMatch(*w, saved));
    EXPECT_EQ(std::string(w->status->label()), "saved match \"" + saved + "\"");
    EXPECT_EQ(sweepOutput({"--options", saved, "--csv"}), windowCsv());

    // Starts from the fixture's own arguments and not from the saved ones, so what is equal
    // afterwards came from the file. This window belongs to the test, which deletes it at the end.
    MatchWindow* other = makeMatchWindow(startingArgs);
    ASSERT_TRUE(openMatch(*other, saved));
    EXPECT_EQ(currentArguments(*other), currentArguments(*w));
    EXPECT_EQ(renderCsv(other->answers.table), windowCsv());
    // A faulty file keeps the inputs and says where.
    const std::vector<std::string> before = currentArguments(*other);
    { std::ofstream(folder + "/bad.brenvik") << "--cc 2000\n--map 'open\n"; }
    EXPECT_FALSE(openMatch(*other, folder + "/bad.brenvik"));
    EXPECT_EQ(other->fault,
              folder + "/bad.brenvik:2: the single quote opened here is never closed");
    EXPECT_EQ(currentArguments(*other), before);
    deleteMatchWindow(other);
}

// Every label left of its field lies whole inside the window.
TEST_F(MatchTest, EveryLabelLiesInsideTheWindow) {
    std::vector<Fl_Widget*> widgets;
    // Walks the tree of groups, noting each child before going into it. Visibility is not asked
    // for, so the labels on tabs that are not showing are gathered too. The lambda needs a named
    // std::function to be able to call itself.
    std::function<void(Fl_Group*)> collect = [&](Fl_Group* group) {
        for (int i = 0; i < group->children(); ++i) {
            widgets.push_back(group->child(i));
            if (Fl_Group* inner = group->child(i)->as_group())
                collect(inner);
        }
    };
    collect(w->window);
    int labelled = 0;
    for (Fl_Widget* widget : widgets) {
        // Keeps only labels drawn outside and to the left of their widget; those inside, above or
        // below don't reach towards the window's left edge in the same way.
        const Fl_Align align = widget->align();
        if (!widget->label() || !*widget->label() || align & FL_ALIGN_INSIDE ||
            !(align & FL_ALIGN_LEFT) || align & (FL_ALIGN_TOP | FL_ALIGN_BOTTOM))
            continue;
        // fl_measure uses the current font, so the label's own has to be set first. A width of 0
        // going in means that the text is not wrapped. A label 97 pixels wide then needs its field
        // at x = 100 or further right.
        fl_font(widget->labelfont(), widget->labelsize());
        int width = 0, height = 0;
        fl_measure(widget->label(), width, height, 0);
        // The toolkit leaves 3 pixels between an outside label and its widget.
        EXPECT_GE(widget->x() - 3 - width, 0) << widget->label() << " is " << width << " wide";
        ++labelled;
    }
    // Guards against a pass in which the filter above let nothing through.
    EXPECT_GT(labelled, 10);
}

// At the least size the window may take, every input of every tab stays whole inside it.
TEST_F(MatchTest, AtItsLeastSizeEveryInputStaysInView) {
    const int leastW = leastWindowWidth, leastH = leastWindowHeight;
    // 1020 by 740 is the size set again at the end, so the least size must not exceed it.
    EXPECT_LE(leastW, 1020);
    EXPECT_LE(leastH, 740);
    w->window->size(leastW, leastH);
    Fl::check();
    // Each tab is brought to the front in turn, because inputs on a hidden tab are skipped below
    // and would go unchecked.
    for (Fl_Group* tab : {w->engineTab, w->turbineTab, w->spoolTab}) {
        w->tabs->value(tab);
        Fl::check();
        for (const FieldWidgets& field : w->fields) {
            // A field has only some of these parts; the pointers to the others are null and are
            // passed over in the loop.
            std::vector<Fl_Widget*> widgets(field.inputs.begin(), field.inputs.end());
            for (Fl_Widget* more : std::initializer_list<Fl_Widget*>{
                     field.unit, field.word, field.curve, field.words, field.flag, field.position})
                widgets.push_back(more);
            for (Fl_Widget* widget : widgets) {
                // visible_r is false as soon as any parent is hidden, which leaves out the fields
                // of the tabs behind.
                if (!widget || !widget->visible_r())
                    continue;
                // FLTK gives a widget's position relative to its window, not to its group, so the
                // edges compare directly with 0 and with the window's size.
                EXPECT_GE(widget->x(), 0);
                EXPECT_GE(widget->y(), 0);
                EXPECT_LE(widget->x() + widget->w(), leastW)
                    << (widget->label() ? widget->label() : "");
                EXPECT_LE(widget->y() + widget->h(), leastH)
                    << (widget->label() ? widget->label() : "");
            }
        }
    }
    w->window->size(1020, 740);
    Fl::check();
}
