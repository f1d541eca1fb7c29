#include "shell/IniText.h"

#include "assets/StreamIO.h"

using stream_io::SameLettersIgnoringCase;

namespace {

// One line of the text: [begin, end) is its content, `next` where the following line starts.
// A line ends at "\r\n", at "\n" or at a lone "\r", as files from every system end them.
struct Line {
    size_t begin = 0, end = 0, next = 0;
};

bool NextLine(const std::string& text, size_t from, Line& line) {
    if (from >= text.size()) return false;
    const size_t lineBreak = text.find_first_of("\r\n", from);
    line.begin = from;
    line.end = lineBreak == std::string::npos ? text.size() : lineBreak;
    line.next = lineBreak == std::string::npos ? text.size() : lineBreak + 1;
    if (line.next < text.size() && text[lineBreak] == '\r' && text[line.next] == '\n') ++line.next;
    return true;
}

std::string_view Content(const std::string& text, const Line& line) {
    return std::string_view(text).substr(line.begin, line.end - line.begin);
}

std::string_view Trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The name of a section header line ("[name]", up to its last bracket), or nothing.
std::optional<std::string_view> SectionName(std::string_view content) {
    const std::string_view line = Trimmed(content);
    if (line.empty() || line.front() != '[') return std::nullopt;
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos || close == 0) return std::nullopt;
    return Trimmed(line.substr(1, close - 1));
}

// Where a key stands in the text: the line holding it, or for a missing key the line after
// which it belongs (the last non-blank line of its section).
struct KeyPlace {
    bool sectionFound = false;
    bool keyFound = false;
    Line line;          // the key's line, when found
    Line lastOfSection; // the section's last non-blank line, when the section was found
};

KeyPlace FindKey(const std::string& text, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    Line line;
    for (size_t at = 0; NextLine(text, at, line); at = line.next) {
        const std::string_view content = Content(text, line);
        if (const auto name = SectionName(content)) {
            if (inSection) break; // only the first section of that name counts
            inSection = SameLettersIgnoringCase(*name, section);
            if (inSection) {
                place.sectionFound = true;
                place.lastOfSection = line;
            }
            continue;
        }
        if (!inSection) continue;
        if (!Trimmed(content).empty()) place.lastOfSection = line;
        const size_t equals = content.find('=');
        if (equals != std::string_view::npos &&
            SameLettersIgnoringCase(Trimmed(content.substr(0, equals)), key)) {
            place.keyFound = true;
            place.line = line;
            break;
        }
    }
    return place;
}

// The text's own line ending (that of its first line), so added lines match the rest of the
// file.
std::string_view LineEnding(const std::string& text) {
    Line line;
    if (!NextLine(text, 0, line) || line.next == line.end) return "\n";
    return std::string_view(text).substr(line.end, line.next - line.end);
}

// The text's last line; nothing in an empty text.
std::optional<Line> LastLine(const std::string& text) {
    std::optional<Line> last;
    Line line;
    for (size_t at = 0; NextLine(text, at, line); at = line.next) last = line;
    return last;
}

// What must go after `line` before a new line can follow it: the text's own line ending where
// the line has none (the text's last line), and "\n" after a lone "\r" in a text of "\n" or
// "\r\n" lines. That makes it a "\r\n", so that programs which end lines only at "\n" still
// read the line's value without a carriage return, and the new line as a line of its own.
std::string_view LineBreakToAdd(const std::string& text, const Line& line, std::string_view eol) {
    if (line.next == line.end) return eol;
    const bool loneCarriageReturn = line.next - line.end == 1 && text[line.end] == '\r';
    return loneCarriageReturn && eol != "\r" ? "\n" : "";
}

} // namespace

std::optional<std::string> IniText::value(std::string_view section, std::string_view key) const {
    const KeyPlace place = FindKey(FText, section, key);
    if (!place.keyFound) return std::nullopt;
    const std::string_view content = Content(FText, place.line);
    return std::string(Trimmed(content.substr(content.find('=') + 1)));
}

void IniText::setValue(std::string_view section, std::string_view key, std::string_view value) {
    value = value.substr(0, value.find_first_of("\r\n"));
    const std::string eol(LineEnding(FText)); // a copy: the text changes below
    const KeyPlace place = FindKey(FText, section, key);
    if (place.keyFound) {
        // The key keeps its spelling; only what follows the '=' changes.
        const size_t equals = FText.find('=', place.line.begin);
        FText.replace(equals + 1, place.line.end - equals - 1, value);
        return;
    }
    std::string line = std::string(key) + "=" + std::string(value) + eol;
    if (place.sectionFound) {
        const Line& last = place.lastOfSection;
        line.insert(0, LineBreakToAdd(FText, last, eol));
        FText.insert(last.next, line);
        return;
    }
    const std::optional<Line> last = LastLine(FText);
    if (last) {
        FText += LineBreakToAdd(FText, *last, eol);
        if (!Trimmed(Content(FText, *last)).empty()) FText += eol; // a blank line between sections
    }
    FText += "[" + std::string(section) + "]" + eol + line;
}

void IniText::removeValue(std::string_view section, std::string_view key) {
    const KeyPlace place = FindKey(FText, section, key);
    if (place.keyFound) FText.erase(place.line.begin, place.line.next - place.line.begin);
}
