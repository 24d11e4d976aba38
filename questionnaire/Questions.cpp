#include "questionnaire/Questions.h"

#include <algorithm>

namespace lifeexp {

namespace {

// The id that `digits` spells, when it is digits alone and short enough to
// be one; none otherwise.
std::optional<int> idOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int id = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

}  // namespace

std::optional<NamedQuestion> findQuestion(std::string_view key) {
    const std::optional<int> id = idOf(key);
    const auto found =
        std::find_if(kQuestionNames.begin(), kQuestionNames.end(),
                     [&](const NamedQuestion& q) { return id ? q.id == *id : q.name == key; });
    if (found == kQuestionNames.end()) return std::nullopt;
    return *found;
}

std::string_view questionName(int id) {
    for (const NamedQuestion& q : kQuestionNames) {
        if (q.id == id) return q.name;
    }
    return {};
}

}  // namespace lifeexp
