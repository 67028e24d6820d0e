// Reading content JSON: a bounded parse that turns every fault of the text (syntax, a number no
// double holds, nesting too deep, a file too big or not a file) into a LoadError with the file
// and the line and column, and never recurses, so no input can exhaust the stack.
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/engine/core/JsonText.h"
#include "platform/engine/core/Project.h"

namespace engine {
namespace {

// Builds the document from the parser's events with an explicit stack, refusing to go deeper
// than kMaxJsonDepth and remembering where the text went wrong.
class BoundedDomBuilder {
public:
    Json root;
    std::string error;
    std::optional<size_t> overflowAt;

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }
    bool start_object(size_t) { return Open(Json::object()); }
    bool start_array(size_t) { return Open(Json::array()); }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(size_t position, const std::string& token, const std::exception& fault) {
        std::string what = fault.what();
        if (const auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        // A number too big for a double is an out-of-range fault, without a position of its own
        // (a syntax error's message has its line and column).
        // The position counts the characters read, so the number starts its length before it.
        overflowAt = what.rfind("number overflow", 0) == 0
                         ? std::optional(position - std::min(position, token.size()))
                         : std::nullopt;
        error = overflowAt ? fmt::format("expected a number a double can hold; {} overflows",
                                         Excerpt(token))
                           : "expected valid JSON: " + Excerpt(what, 240);
        return false;
    }

private:
    Json* Add(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }
    bool Put(Json value) {
        Add(std::move(value));
        return true;
    }
    bool Open(Json container) {
        if (stack_.size() >= kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Add(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

public:
    bool TooDeep() const { return tooDeep_; }

private:
    std::vector<Json*> stack_;
    std::string key_;
    bool tooDeep_ = false;
};

// "line L, column C" of a byte offset, both from 1.
std::string Position(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return fmt::format("line {}, column {}", line, offset - lineStart + 1);
}

}  // namespace

Json ParseContentJson(std::string_view text, const std::string& file) {
    BoundedDomBuilder builder;
    const bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, true, false);
    if (ok) return std::move(builder.root);
    if (builder.TooDeep()) {
        throw LoadError(
            file, "",
            fmt::format("expected at most {} levels of nested arrays and objects", kMaxJsonDepth));
    }
    if (!builder.overflowAt) throw LoadError(file, "", builder.error);
    throw LoadError(file, "",
                    fmt::format("{} at {}", builder.error, Position(text, *builder.overflowAt)));
}

std::string ReadContentFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw LoadError(path, "", "cannot read the file");
    // A device or a pipe could be read for ever.
    if (!fs::is_regular_file(status)) throw LoadError(path, "", "expected a regular file");
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxContentFileBytes) {
        throw LoadError(
            path, "",
            fmt::format("expected a content file of at most {} MiB", kMaxContentFileBytes >> 20));
    }
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) throw LoadError(path, "", "cannot read the file");
    // As many bytes as the size said, and no more should the file grow meanwhile.
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

Json ReadJsonFile(const std::string& path) {
    return ParseContentJson(ReadContentFile(path), path);
}

}  // namespace engine
