/*
 * Fills each line with as many words as fit; runs of blanks count as one.
 */
#include "cli/WrapText.h"

#include <algorithm>

namespace lifeexp {

void wrapWords(std::vector<std::string>& lines, std::string_view text, std::size_t width,
               std::string_view firstPrefix, std::string_view restPrefix) {
    std::string line(firstPrefix);
    bool lineHasWord = false;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // The 1 is the joining blank: at width 10, a line of 5 takes a word of 4 but not of 5.
        if (lineHasWord && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line = restPrefix;
            lineHasWord = false;
        }
        if (lineHasWord) line += ' ';
        line += word;
        lineHasWord = true;
        // Each cut must shorten the rest, so `restPrefix` has to be shorter than `width`.
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line = std::string(restPrefix) + line.substr(width);
        }
    }
    if (lineHasWord || lines.empty()) lines.push_back(line);
}

}  // namespace lifeexp
