/*
 * Turns a CSV table into the interface texts, looks texts up by key and keeps track of the chosen
 * language. Loading parses and checks the table in local variables, then replaces the language
 * list and the rows together, because one column index, `current_`, is used on both. Loading,
 * selecting and restoring all end in Use, which sets that index, raises the generation and has the
 * UI relabel. Lookups fall back from the current language to English and then to the key itself,
 * with repeated warnings held back by a shared set.
 */
#include "platform/engine/ui/Localisation.h"

#include <filesystem>
#include <utility>

#include "platform/engine/core/Log.h"
#include "platform/engine/ui/CsvParser.h"
#include "platform/engine/ui/UiSystem.h"

namespace engine {
namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

// Matched by exact name, so the spelling must agree with kGameLanguages; the order here does not
// matter.
constexpr std::pair<std::string_view, std::string_view> kTags[] = {
    {"English", "en"},
    {"Danish", "da"},
    {"German", "de"},
    {"Greek", "el"},
    {"Spanish", "es"},
    {"French", "fr"},
    {"Indonesian", "id"},
    {"Italian", "it"},
    {"Japanese", "ja"},
    {"Korean", "ko"},
    {"Malay", "ms"},
    {"Dutch", "nl"},
    {"Norwegian", "nb"},
    {"Portuguese", "pt"},
    {"Russian", "ru"},
    {"Swedish", "sv"},
    {"Thai", "th"},
    {"Turkish", "tr"},
    {"Chinese (Simplified)", "zh-Hans"},
    {"Chinese (Traditional)", "zh-Hant"},
};

}  // namespace

std::string_view Localisation::TagOf(std::string_view language) {
    for (const auto& [name, tag] : kTags) {
        if (name == language) return tag;
    }
    return {};
}

Localisation::Localisation(Engine& engine) : engine_(engine) {
    // Gives Current() a valid entry before any table exists; LoadText reads it too, to carry the
    // choice over.
    languages_.assign(kGameLanguages.begin(), kGameLanguages.end());
    const std::string& root = engine.GetProject().ContentRoot();
    if (!root.empty()) {
        const std::string path = (std::filesystem::path(root) / "localisation.csv").string();
        if (std::filesystem::exists(path)) {
            LoadFile(path);
        } else {
            ErrorLog::Warn("localisation: no table at " + path + "; labels show their keys");
        }
    }
    // Runs after the load because the table's columns decide which stored names are known.
    RestoreStored();
}

Localisation& Localisation::Get() {
    return Engine::Current().Service<Localisation>();
}

// Only a LoadError becomes a log line and false; other exceptions pass through. LoadText throws
// its errors before it changes any member, which is why the old table survives.
bool Localisation::LoadFile(const std::string& path) {
    try {
        LoadText(ReadContentFile(path), path);
    } catch (const LoadError& e) {
        ErrorLog::Write(std::string("localisation: ") + e.what());
        return false;
    }
    return true;
}

void Localisation::LoadText(std::string_view csv, const std::string& fileName) {
    const std::vector<CsvRow> rows = ParseCsv(csv, fileName);
    if (rows.empty())
        throw LoadError(fileName, "line 1",
                        "expected a header row: \"key\", then one column per language");
    const CsvRow& header = rows[0];
    const auto at = [&](const CsvRow& row) { return fmt::format("line {}", row.line); };
    if (header.fields[0] != "key")
        throw LoadError(fileName, at(header), "expected the first column to be named \"key\"");
    std::vector<std::string> languages(header.fields.begin() + 1, header.fields.end());
    if (languages.empty())
        throw LoadError(fileName, at(header),
                        "expected at least one language column after \"key\"");
    // Columns are reported counting from 1 with "key" as the first, so an empty name at i = 0 is
    // column 2.
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].empty()) {
            throw LoadError(fileName, at(header),
                            fmt::format("expected a language name in column {}", i + 2));
        }
        if (std::find(languages.begin(), languages.begin() + static_cast<long>(i), languages[i]) !=
            languages.begin() + static_cast<long>(i)) {
            throw LoadError(fileName, at(header),
                            "the language \"" + languages[i] + "\" has two columns");
        }
    }
    std::unordered_map<std::string, std::vector<std::string>> table;
    std::unordered_map<std::string, int> lineOf;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        // Equal lengths let Get index a row's texts by `current_` without a bounds check.
        if (row.fields.size() != header.fields.size()) {
            throw LoadError(
                fileName, at(row),
                fmt::format("expected {} fields (the key and a text per language), found {}",
                            header.fields.size(), row.fields.size()));
        }
        const std::string& key = row.fields[0];
        if (key.empty()) throw LoadError(fileName, at(row), "expected a key in the first field");
        // emplace keeps the first entry, so `it->second` is the line where the key first appeared.
        if (auto [it, fresh] = lineOf.emplace(key, row.line); !fresh) {
            throw LoadError(fileName, at(row),
                            fmt::format("the key \"{}\" is already on line {}", key, it->second));
        }
        table.emplace(key, std::vector<std::string>(row.fields.begin() + 1, row.fields.end()));
    }
    // Swapped in whole, so a bad table never leaves half a table behind.
    const std::string current = Current();
    // `current` holds the name because the old index may mean another language in the new columns.
    languages_ = std::move(languages);
    rows_ = std::move(table);
    // Remembered warnings contain column numbers and describe gaps of the old table.
    warned_.clear();
    // If Danish moves from column index 1 to 3, `current_` becomes 3. A language that is gone
    // gives way to English, and without an English column max(0, -1) picks the first one.
    int index = IndexOf(current);
    if (index < 0) index = std::max(0, IndexOf(kDefaultLanguage));
    Use(static_cast<size_t>(index));
}

int Localisation::IndexOf(std::string_view language) const {
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (languages_[i] == language) return static_cast<int>(i);
    }
    return -1;
}

bool Localisation::Select(std::string_view language) {
    const int index = IndexOf(language);
    if (index < 0) {
        ErrorLog::Warn(fmt::format("localisation: unknown language \"{}\"; the known ones are {}",
                                   language, JoinNames(languages_)));
        return false;
    }
    Use(static_cast<size_t>(index));
    engine_.Settings().SetString(kSettingKey, languages_[current_]);
    return true;
}

// Leaves the setting untouched, so an unknown stored name can still apply after a later table
// brings it in.
void Localisation::RestoreStored() {
    const std::string stored = engine_.Settings().GetString(kSettingKey, kDefaultLanguage);
    int index = IndexOf(stored);
    if (index < 0) {
        ErrorLog::Warn(
            fmt::format("localisation: the stored language \"{}\" is not known; using {}", stored,
                        kDefaultLanguage));
        index = std::max(0, IndexOf(kDefaultLanguage));
    }
    Use(static_cast<size_t>(index));
}

// `index` must be below languages_.size(); it is not checked here. The index and generation change
// before Relabel so that labels refreshed by it see the new state. Choosing the same index again
// still counts as a change, which a reloaded table needs.
void Localisation::Use(size_t index) {
    current_ = index;
    ++generation_;
    Relabel();
}

// Without a UI system there is nothing to relabel, so a null result is skipped.
void Localisation::Relabel() {
    if (UiSystem* ui = engine_.FindService<UiSystem>()) ui->RelabelLocalised();
}

std::string Localisation::Get(std::string_view key) {
    auto it = rows_.find(std::string(key));
    if (it == rows_.end()) {
        // The prefixes "key", "text" and "pattern" keep the three kinds of warning apart in one
        // set; insert reports true only the first time.
        if (warned_.insert("key " + std::string(key)).second) {
            ErrorLog::Warn(
                fmt::format("localisation: no text for the key \"{}\"; the key is shown", key));
        }
        return std::string(key);
    }
    const std::vector<std::string>& texts = it->second;
    // An empty cell counts as a missing text.
    if (!texts[current_].empty()) return texts[current_];
    // The column index is part of the entry, so the same key warns once for each language that
    // lacks it.
    if (warned_.insert(fmt::format("text {} {}", key, current_)).second) {
        ErrorLog::Warn(fmt::format("localisation: the key \"{}\" has no {} text; showing {}", key,
                                   Current(), kDefaultLanguage));
    }
    const int english = IndexOf(kDefaultLanguage);
    if (english >= 0 && !texts[static_cast<size_t>(english)].empty())
        return texts[static_cast<size_t>(english)];
    return std::string(key);
}

// Called by Format when fmt rejects the pattern. The entry has no language in it, so a key warns
// once across all languages until a table is loaded again.
void Localisation::WarnBadPattern(std::string_view key, const std::string& pattern) {
    if (warned_.insert("pattern " + std::string(key)).second) {
        ErrorLog::Warn(
            fmt::format("localisation: the {} text of \"{}\" does not fit its arguments: {}",
                        Current(), key, pattern));
    }
}

}  // namespace engine
