#pragma once
// Localisation: the interface texts in every known language, and the language chosen.
//
// The table is content/localisation.csv: a header row "key", then one column per language
// named in English ("English", "Danish", ... "Chinese (Traditional)"), then one row per text,
// keyed in snake_case with dots ("panel.paused.title"). Those column names, in order, are the
// known languages; the choice is stored under "Language" in the stored settings by that name.
//
// The system loads the table from the project's content folder and restores the stored
// language (English when none is stored, or the stored one is not known) when it is created;
// the UI system creates it with itself. Selecting a language stores it and relabels every
// live localised label at once (labels that come alive later take it then).
//
// Get(key) gives the text in the current language. A key the table lacks gives the key itself
// and one warning (once per key); a text missing in the current language gives the English one
// and one warning. A table that cannot be read is one error line naming the file and the line,
// and the game goes on with no texts (every label shows its key).
//
// Main thread only.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/core/Engine.h"

namespace engine {

class Localisation : public Subsystem {
public:
    /// The stored-settings key of the choice.
    static constexpr std::string_view kSettingKey = "Language";
    static constexpr std::string_view kDefaultLanguage = "English";
    /// The interface languages of the game, in the order the table's columns must follow (the
    /// start-up picks one by position).
    static constexpr std::array<std::string_view, 20> kGameLanguages = {"English",
                                                                        "Danish",
                                                                        "German",
                                                                        "Greek",
                                                                        "Spanish",
                                                                        "French",
                                                                        "Indonesian",
                                                                        "Italian",
                                                                        "Japanese",
                                                                        "Korean",
                                                                        "Malay",
                                                                        "Dutch",
                                                                        "Norwegian",
                                                                        "Portuguese",
                                                                        "Russian",
                                                                        "Swedish",
                                                                        "Thai",
                                                                        "Turkish",
                                                                        "Chinese (Simplified)",
                                                                        "Chinese (Traditional)"};

    /// Loads `<content root>/localisation.csv` when the project has a content root, then
    /// restores the stored language.
    explicit Localisation(Engine& engine);

    /// The running engine's localisation, created on first use.
    static Localisation& Get();

    /// Replaces the table with the file's; false (and one error line) when it cannot be read,
    /// which leaves the table as it was.
    bool LoadFile(const std::string& path);
    /// Replaces the table with `csv`; throws LoadError naming `fileName` and the line.
    void LoadText(std::string_view csv, const std::string& fileName);

    /// The table's languages in column order (the game's twenty before any table is loaded).
    const std::vector<std::string>& KnownLanguages() const { return languages_; }
    /// The language texts are given in.
    const std::string& Current() const { return languages_[current_]; }
    /// The BCP 47 tag of the current language ("th" for "Thai"), for line breaking.
    std::string_view CurrentTag() const { return TagOf(Current()); }
    /// The BCP 47 tag of a language named in English (one of kGameLanguages); empty for a
    /// name the game does not know.
    static std::string_view TagOf(std::string_view language);
    /// Makes `language` (a known one, by name) current, stores it under "Language" and
    /// relabels the live localised labels. An unknown name is one warning and changes nothing.
    bool Select(std::string_view language);
    /// Makes the stored language current (English when none is stored or it is not known).
    void RestoreStored();

    /// The text of `key` in the current language (see the top of this file for what is
    /// missing).
    std::string Get(std::string_view key);
    bool HasKey(std::string_view key) const { return rows_.count(std::string(key)) > 0; }
    /// Get(key) with {0}, {1}... replaced by `args` ("Close in {0}"); a text whose braces do
    /// not fit the arguments is shown as it is, with one warning.
    template <typename... Args>
    std::string Format(std::string_view key, const Args&... args) {
        const std::string pattern = Get(key);
        try {
            return fmt::format(fmt::runtime(pattern), args...);
        } catch (const fmt::format_error&) {
            WarnBadPattern(key, pattern);
            return pattern;
        }
    }
    /// Number of keys in the table.
    size_t KeyCount() const { return rows_.size(); }
    /// Rises each time the current language or the table changes.
    uint64_t Generation() const { return generation_; }

private:
    void Use(size_t index);
    void Relabel();
    void WarnBadPattern(std::string_view key, const std::string& pattern);
    int IndexOf(std::string_view language) const;

    Engine& engine_;
    std::vector<std::string> languages_;
    /// Key → its texts, one per language column.
    std::unordered_map<std::string, std::vector<std::string>> rows_;
    size_t current_ = 0;
    uint64_t generation_ = 1;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
