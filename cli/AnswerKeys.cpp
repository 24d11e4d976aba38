#include "cli/AnswerKeys.h"

#include "cli/AnswerLog.h"
#include "console/LineEntry.h"
#include "platform/SignalNotes.h"
#include "platform/StreamKeyDecoder.h"

namespace lifeexp {

namespace {

// The characters that keys type into a line (a tab at least one).
std::size_t charactersOf(const std::vector<Key>& keys) {
    std::size_t count = 0;
    for (const Key& key : keys) {
        if (key.name == KeyName::Character || key.name == KeyName::Tab) ++count;
    }
    return count;
}

}  // namespace

AnswerKeys::AnswerKeys(const std::vector<AnswerLine>& answers, const RunRecord& record,
                       Unanswered unanswered, bool refuseOverlong)
    : answers_(answers),
      used_(answers.size(), false),
      record_(record),
      unanswered_(unanswered),
      refuseOverlong_(refuseOverlong) {
    for (std::size_t i = answers.size(); i-- > 0;) untyped_[answers[i].id].push_back(i);
}

Key AnswerKeys::nextKey() {
    // An interrupt breaks the run as it does on a pipe.
    if (interruptPending() && takeInterrupt()) return named(KeyName::Break);
    if (next_ < keys_.size()) return keys_[next_++];
    // Each answer ends with Enter, so running out of keys means that a new
    // line entry has begun: the question being asked, or the same one again
    // after a refused answer.
    if (ended_ || record_.questions.empty()) return named(KeyName::EndOfInput);
    const std::size_t question = record_.questions.size() - 1;
    if (typeAnswerFor(question)) return keys_[next_++];
    if (unanswered_ == Unanswered::EndInput) {
        ended_ = true;
        return named(KeyName::EndOfInput);
    }
    type(record_.questions[question].kind == AnswerKind::Number ? "0" : "no");
    return keys_[next_++];
}

bool AnswerKeys::typeAnswerFor(std::size_t question) {
    const auto left = untyped_.find(record_.questions[question].line);
    if (left == untyped_.end() || left->second.empty()) return false;
    const std::size_t i = left->second.back();
    left->second.pop_back();
    used_[i] = true;
    type(answers_[i].answer);
    if (refuseOverlong_ && charactersOf(keys_) > kMaxLineLength) {
        overlong_ = i;
        throw RefusedAnswer{};
    }
    typed_.push_back(i);
    return true;
}

void AnswerKeys::type(std::string_view answer) {
    keys_.clear();
    next_ = 0;
    StreamKeyDecoder decoder;
    for (const char byte : answer) decoder.decode(static_cast<std::uint8_t>(byte), keys_);
    decoder.finish(keys_);
    keys_.push_back(named(KeyName::Enter));
}

}  // namespace lifeexp
