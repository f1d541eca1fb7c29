#pragma once
// INI text edited in place. Reading finds a value the way Windows' profile functions do: the
// first section and the first key of that name, letters compared without regard to case,
// spaces around names and values ignored. A line ends at "\r\n", at "\n" or at a lone "\r", so
// files from any system read alike. Writing changes only the line of that one key (or
// adds the line, or the section at the end) and keeps every other byte of the text as it was:
// comments, blank lines, repeated keys, lines that are no key at all, other programs' sections.
#include <optional>
#include <string>
#include <string_view>

class IniText {
  public:
    explicit IniText(std::string text = {}) : FText(std::move(text)) {}

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // A line break in the value would start a new line of the file; the value ends before it.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // Takes the key's line out of the text, when the section holds it; the section stays.
    void removeValue(std::string_view section, std::string_view key);

    const std::string& text() const { return FText; }

  private:
    std::string FText;
};
