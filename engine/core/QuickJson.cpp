/*
 * Reads JSON text into a Json tree in one forward pass, and wraps finished trees in shared
 * pointers with a cheaper teardown. QuickParseJson turns away text it does not take on, then runs
 * a Reader whose methods move one shared cursor towards the end of the text. Value picks the
 * reader by the first byte, and Object and Array call Value again for what they hold. The first
 * false goes straight up through all callers, so a half-built tree never reaches the caller.
 * ShareJson works apart from the reader and fixes the order in which the tree and its arena are
 * freed.
 */
#include "engine/core/QuickJson.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

// Serves one document. It points into the text it was given, which must stay alive while it runs.
// After a false return the cursor, the output and _pending are left as they were at that moment,
// so the Reader is not usable for another try.
class Reader {
public:
    explicit Reader(std::string_view t) : _p(t.data()), _end(t.data() + t.size()) {}

    // The cursor must stop exactly at the end, so {} followed by x fails. Blank or comment-only
    // text fails in Value, which finds no byte to start from.
    bool Document(Json& out) {
        if (!Skip() || !Value(out, 0)) return false;
        return Skip() && _p == _end;
    }

private:
    // Bounds the recursion through Value, Object and Array, and so the call stack. The root has
    // depth 0, so 256 nested arrays pass and the 257th is refused.
    static constexpr int kMaxDepth = 256;
    // Multiplying a byte by kOnes repeats it in all eight lanes, so 0x20 becomes
    // 0x2020202020202020; kHigh picks the top bit of each lane.
    static constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;

    // memcpy allows a load from an unaligned address. Byte order does not matter, as the tests
    // only ask whether some byte matches. The caller must have eight bytes left.
    static std::uint64_t Load8(const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    // Subtracting 1 from a zero byte borrows and sets its top bit, and ~v drops bytes that had
    // that bit already. A borrow can also flag the next byte, but only when a zero byte was found
    // below it, so the yes or no stays right.
    static bool HasZeroByte(std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; }
    // Eight bytes that a string copies as they are: ASCII from 0x20 up, neither '"' nor '\\'.
    static bool Plain8(std::uint64_t v) {
        // The same borrow trick with 0x20: 0x1F - 0x20 sets the top bit, 0x20 - 0x20 does not.
        const bool below20 = ((v - 0x20 * kOnes) & ~v & kHigh) != 0;
        // XOR turns a byte equal to the quote or backslash into zero, which HasZeroByte then
        // finds.
        return !(v & kHigh) && !below20 && !HasZeroByte(v ^ ('"' * kOnes)) && !HasZeroByte(v ^ ('\\' * kOnes));
    }

    // Whitespace and comments; false on a broken comment.
    bool Skip() {
        // Blanks and comments may alternate, so the loop runs until neither follows. On true the
        // cursor is on the first significant byte or at the end.
        for (;;) {
            while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
            if (_p == _end || *_p != '/') return true;
            if (_end - _p < 2) return false;
            if (_p[1] == '/') {
                _p += 2;
                while (_p < _end && *_p != '\n' && *_p != '\r') ++_p;
            } else if (_p[1] == '*') {
                _p += 2;
                for (;;) {
                    if (_end - _p < 2) return false;
                    if (_p[0] == '*' && _p[1] == '/') break;
                    ++_p;
                }
                _p += 2;
            } else {
                return false;
            }
        }
    }

    // The length is compared first so that the view never reaches past the end. What follows the
    // word is not looked at here: truex passes, and the caller then fails on the x.
    bool Word(std::string_view w) {
        if (static_cast<std::size_t>(_end - _p) < w.size() || std::string_view(_p, w.size()) != w) return false;
        _p += w.size();
        return true;
    }

    // Callers run Skip first, so the cursor is on the value's first byte. depth is the number of
    // containers around this value.
    bool Value(Json& out, int depth) {
        if (_p == _end) return false;
        switch (*_p) {
            case '{': return Object(out, depth);
            case '[': return Array(out, depth);
            case '"': {
                std::string s;
                if (!String(s)) return false;
                out = std::move(s);
                return true;
            }
            // The value is set before the word is checked; on a mismatch the false return discards
            // the whole tree, so the early write does no harm.
            case 't': out = true; return Word("true");
            case 'f': out = false; return Word("false");
            case 'n': out = nullptr; return Word("null");
            default: return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth >= kMaxDepth) return false;
        ++_p;
        out = Json::object();
        auto& obj = out.get_ref<Json::object_t&>();
        if (!Skip()) return false;
        // The empty object is accepted only here. After a comma the loop demands a quote, so a
        // trailing comma as in {"a":1,} is refused.
        if (_p < _end && *_p == '}') {
            ++_p;
            return true;
        }
        std::string key;
        for (;;) {
            if (_p == _end || *_p != '"') return false;
            key.clear();
            if (!String(key) || !Skip() || _p == _end || *_p != ':') return false;
            ++_p;
            if (!Skip()) return false;
            // A repeated key keeps its last value, as nlohmann's parser does.
            Json& slot = obj[key];
            if (!Value(slot, depth + 1) || !Skip() || _p == _end) return false;
            if (*_p == '}') {
                ++_p;
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
            if (!Skip()) return false;
        }
    }

    bool Array(Json& out, int depth) {
        if (depth >= kMaxDepth) return false;
        ++_p;
        out = Json::array();
        if (!Skip()) return false;
        if (_p < _end && *_p == ']') {
            ++_p;
            return true;
        }
        // Elements wait on a shared stack, so the array is allocated once at its final size.
        const std::size_t first = _pending.size();
        for (;;) {
            // Read into a local and pushed afterwards, because a nested array pushes onto _pending
            // too and may move its storage.
            Json element;
            if (!Value(element, depth + 1) || !Skip() || _p == _end) return false;
            _pending.push_back(std::move(element));
            if (*_p == ']') {
                ++_p;
                auto& arr = out.get_ref<Json::array_t&>();
                arr.reserve(_pending.size() - first);
                for (std::size_t i = first; i < _pending.size(); ++i) arr.push_back(std::move(_pending[i]));
                // Cutting back to first hands the stack back to the enclosing array. For [1,[2,3]]
                // the inner array starts with first = 1, takes entries 1 and 2, and leaves the
                // outer 1 in place before it is pushed itself.
                _pending.resize(first);
                return true;
            }
            if (*_p != ',') return false;
            ++_p;
            if (!Skip()) return false;
        }
    }

    static bool Tail(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

    // The length of the UTF-8 sequence at p (its lead byte at or above 0x80), 0 when it is not
    // one nlohmann's lexer takes.
    std::size_t Utf8(const char* p) const {
        // Past the end this gives -1, which fails every range, so a sequence cut short is refused
        // without reading beyond the text.
        auto at = [&](std::size_t i) -> int { return p + i < _end ? static_cast<unsigned char>(p[i]) : -1; };
        const int c = at(0);
        auto in = [&](std::size_t i, int lo, int hi) { int b = at(i); return b >= lo && b <= hi; };
        // Two-byte leads start at C2, since C0 and C1 could only spell ASCII in an overlong form.
        // The raised lower bounds after E0 and F0 shut out overlong forms in the same way.
        if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
        if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
        // The limit 9F keeps out the surrogates U+D800 to U+DFFF.
        if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
        if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        // The limit 8F stops at U+10FFFF, the last code point.
        if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
        return 0;
    }

    // Appends to s, so a caller that reuses a string clears it first. On success the cursor is
    // just past the closing quote.
    bool String(std::string& s) {
        ++_p;  // the opening quote
        for (;;) {
            // Bytes that need no change are gathered as a run and appended in one go. For ab\ncd
            // the run ab is appended, then the newline, then a new run starts at c.
            const char* run = _p;
            while (_end - _p >= 8 && Plain8(Load8(_p))) _p += 8;
            // Finishes what the eight-byte steps leave: a short tail, or a word holding a special
            // or non-ASCII byte.
            while (_p < _end) {
                const auto c = static_cast<unsigned char>(*_p);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++_p;
                    continue;
                }
                const std::size_t n = Utf8(_p);
                if (!n) return false;
                _p += n;
            }
            s.append(run, _p);
            if (_p == _end) return false;
            const char c = *_p++;
            if (c == '"') return true;
            if (c != '\\' || _p == _end) return false;  // a control character, or a cut escape
            switch (*_p++) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                default: return false;  // \u and anything else: left to nlohmann
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Also receives every byte that starts no other value, and turns it away at the first digit
    // test.
    bool Number(Json& out) {
        const char* start = _p;
        const bool negative = *_p == '-';
        if (negative) ++_p;
        if (_p == _end || !Digit(*_p)) return false;
        // A leading zero ends the integer part, so 012 leaves 12 unread and the caller fails on
        // it.
        if (*_p == '0') ++_p;
        else
            while (_p < _end && Digit(*_p)) ++_p;
        const char* intEnd = _p;
        bool real = false;
        if (_p < _end && *_p == '.') {
            ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p)) ++_p;
            real = true;
        }
        if (_p < _end && (*_p == 'e' || *_p == 'E')) {
            ++_p;
            if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p == _end || !Digit(*_p)) return false;
            while (_p < _end && Digit(*_p)) ++_p;
            real = true;
        }
        if (real) {
            double d = 0;
            auto [end, ec] = std::from_chars(start, _p, d);
            // A number beyond the double range, such as 1e999, comes back as an error and is
            // declined.
            if (ec != std::errc() || end != _p) return false;
            out = d;
            return true;
        }
        // Up to 18 digits cannot overflow 64 bits; longer integers are left to nlohmann.
        const char* digits = start + (negative ? 1 : 0);
        if (intEnd - digits > 18) return false;
        std::uint64_t v = 0;
        for (const char* q = digits; q < intEnd; ++q) v = v * 10 + static_cast<std::uint64_t>(*q - '0');
        // Negative integers are stored as signed and the rest as unsigned, so -5 and 5 have
        // different JSON number types; readers must accept both.
        if (negative) out = -static_cast<std::int64_t>(v);
        else out = v;
        return true;
    }

    const char* _p;
    const char* _end;
    std::vector<Json> _pending;  // elements of the arrays being read, innermost last
};

}  // namespace

bool QuickParseJson(std::string_view text, Json& out) {
    // A byte-order mark is left to nlohmann's parser, which skips it.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF) return false;
    // nlohmann ends a line comment at a NUL byte; no scene file has one, so it is left to nlohmann.
    if (text.find('\0') != std::string_view::npos) return false;
    // Built in a local, so out keeps its old content when the text is declined.
    Json doc;
    if (!Reader(text).Document(doc)) return false;
    out = std::move(doc);
    return true;
}

namespace {

// Children first, so that nlohmann's destructor meets only empty containers and skips its
// flattening into a stack; below kDeep the rest is left to that destructor.
void Dismantle(Json& j, int depth) {
    constexpr int kDeep = 200;
    // Stops the recursion so that a very deep tree cannot use up the call stack.
    if (depth >= kDeep) return;
    if (j.is_array()) {
        auto& a = j.get_ref<Json::array_t&>();
        for (auto& e : a)
            if (e.is_structured()) Dismantle(e, depth + 1);
        a.clear();
    } else if (j.is_object()) {
        auto& o = j.get_ref<Json::object_t&>();
        for (auto& kv : o)
            if (kv.second.is_structured()) Dismantle(kv.second, depth + 1);
        o.clear();
    }
}

}  // namespace

std::shared_ptr<const Json> ShareJson(Json&& doc, std::unique_ptr<DocArena> arena) {
    // Held as a raw pointer because a shared_ptr deleter must be copyable, and a lambda that owns
    // a unique_ptr is not.
    DocArena* a = arena.release();
    return std::shared_ptr<const Json>(new Json(std::move(doc)), [a](const Json* j) {
        // The object was created as a non-const Json just above, so casting the const away is
        // allowed.
        Json* owned = const_cast<Json*>(j);
        Dismantle(*owned, 0);
        delete owned;
        // Last, since the tree's containers may lie in the arena's memory. Without an arena the
        // pointer is null and delete does nothing.
        delete a;
    });
}

}  // namespace engine
