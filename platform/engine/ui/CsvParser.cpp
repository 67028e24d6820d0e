/*
 * Parses a table in one pass, with a cursor and a line counter that all the readers share. Rows
 * calls ReadRow until the text runs out, and ReadRow picks Quoted or Plain by the first character
 * of each field. Both stop at a comma or a line end without consuming it, which lets ReadRow
 * choose between another field and the end of the row.
 */
#include "platform/engine/ui/CsvParser.h"

#include <fmt/format.h>

#include "platform/engine/core/Project.h"

namespace engine {
namespace {

class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& file) : text_(text), file_(file) {
        // Left in, the three bytes would join the first field and hide a quote that opens it.
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    }

    std::vector<CsvRow> Rows() {
        std::vector<CsvRow> rows;
        while (pos_ < text_.size()) {
            // The line is taken before reading, because ReadRow moves line_ past the row.
            CsvRow row{line_, {}};
            ReadRow(row.fields);
            // Only the resulting text is tested, so a line holding just "" counts as blank too.
            const bool blank = row.fields.size() == 1 && row.fields[0].empty();
            if (!blank) rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw LoadError(file_, fmt::format("line {}", line), what);
    }

    bool AtLineEnd() const {
        // The end of the text ends a line as well, so the last row needs no line break.
        return pos_ >= text_.size() || text_[pos_] == '\n' ||
               (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n');
    }

    void SkipLineEnd() {
        if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        ++line_;
    }

    void ReadRow(std::vector<std::string>& fields) {
        for (;;) {
            // A comma just before the line end brings one more pass, so the row a, has two fields,
            // the second empty.
            fields.push_back(pos_ < text_.size() && text_[pos_] == '"' ? Quoted() : Plain());
            if (AtLineEnd()) {
                SkipLineEnd();
                return;
            }
            // Neither reader stops anywhere but at a comma or a line end.
            ++pos_;
        }
    }

    std::string Plain() {
        const size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
            if (text_[pos_] == '"') {
                Fail(line_,
                     "a quote inside an unquoted field (quote the whole field and write "
                     "the quote twice: \"\")");
            }
            if (text_[pos_] == '\r') Fail(line_, "a carriage return that does not end a line");
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    std::string Quoted() {
        // Kept for the error about a missing closing quote, as line_ has moved on by the time the
        // text runs out.
        const int startLine = line_;
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= text_.size())
                Fail(startLine, "a quoted field that never ends (a missing closing quote)");
            const char c = text_[pos_++];
            if (c == '"') {
                // A doubled quote stands for one: "a""b" yields a"b.
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\n') ++line_;
            out += c;
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
            Fail(line_, "text after a closing quote (expected a comma or the end of the line)");
        }
        return out;
    }

    std::string_view text_;
    // Held by reference, so the name must outlive the reader; ParseCsv uses the reader within a
    // single call.
    const std::string& file_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<CsvRow> ParseCsv(std::string_view text, const std::string& fileName) {
    return CsvReader(text, fileName).Rows();
}

}  // namespace engine
