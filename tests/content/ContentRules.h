#pragma once
// The content check: a table of rules, each run over the game's own templates and scenes (a
// ContentSet). A rule reports every breach as a finding that names the file and the field, so
// the designer knows what to open.
//
// To add a row: write a check function in ContentRules.cpp, add it to the table at the end of
// that file, and add a case to the table of broken copies in ContentCheckTest.cpp that shows
// the row failing on a changed copy of one file.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentSet.h"

namespace oc::test {

struct ContentFinding {
    std::string file;   // relative to the content folder: "templates/Character/Thug.json"
    std::string field;  // where in the file: "LockOnPoint.layer", "ParkedCar01.position"
    std::string what;   // what is wrong and what would be right
    std::string text() const { return file + ": " + field + ": " + what; }
};

class ContentFindings {
public:
    void Add(std::string file, std::string field, std::string what) {
        all_.push_back({std::move(file), std::move(field), std::move(what)});
    }
    const std::vector<ContentFinding>& all() const { return all_; }
    bool empty() const { return all_.empty(); }

private:
    std::vector<ContentFinding> all_;
};

struct ContentRule {
    std::string name;         // short and stable: the test's name ("lock_on_layer")
    std::string description;  // what the content must hold
    std::function<void(ContentSet&, ContentFindings&)> check;
    // Non-empty: the row is written (and shown to fail on a broken copy) but not yet held by the
    // game's content; the text says what must land before it is switched on.
    std::string pendingUntil;
};

const std::vector<ContentRule>& ContentRules();
const ContentRule* FindContentRule(std::string_view name);

}  // namespace oc::test
