#pragma once
// Reading comma-separated tables (the localisation table).
//
// Fields are separated by commas and rows by line breaks (\n or \r\n). A field may be quoted:
// then it may hold commas, line breaks and quotes written twice (""). A UTF-8 byte-order mark
// at the start is skipped, and blank lines are ignored. Anything else is refused with a
// LoadError naming the file and the line: a quote inside an unquoted field, text after a
// closing quote, a quoted field that never ends.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CsvRow {
    int line = 0;  ///< line of the file the row starts on, from 1
    std::vector<std::string> fields;
};

/// Parses `text`; `fileName` names it in errors. Throws LoadError.
std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& fileName);

}  // namespace engine
