/*
 * Finds language pairs in scene JSON and checks that both sides agree in form, count and numbers,
 * and keep to their alphabet and bubble length. CheckSceneWriting feeds the .json files of a
 * folder to CheckWritingRules, which parses each and hands the root to Checker. Walk descends the
 * tree building an object path and a field name, CheckObject pairs the keys of one object, and
 * CheckTwins compares a pair entry by entry. Findings go through Report, which drops those that
 * the caller's `reported` lines already cover.
 */
#include "app/tools/WritingRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace cwtools {
namespace {

using nlohmann::json;

// Code points of a UTF-8 text; a stray continuation byte counts as one character.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        std::size_t j = i + 1;
        // Stops at a byte that is not a continuation, so a cut sequence gives one code point and
        // the next character is still read. For the bytes D0 96, cp starts as 0x10 and becomes
        // (0x10 << 6) | 0x16 = 0x416.
        for (; extra > 0 && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80; --extra, ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        out.push_back(cp);
        i = j;
    }
    return out;
}

// The text without rich-text tags such as <b> or <color=#E67E22>.
std::string WithoutTags(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i);
            // A `<` opens a tag only with a `>` further on and a letter or slash right after it,
            // so "<3" and "a < b" stay in the text.
            const bool tag = close != std::string::npos && close > i + 1 &&
                             (std::isalpha(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '/');
            if (tag) {
                i = close;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool HasCyrillic(const std::string& s) {
    for (char32_t c : Decode(s))
        if (c >= 0x400 && c <= 0x4FF) return true;
    return false;
}

// The numbers written in digits, a decimal comma read as a point, in order of size.
std::vector<std::string> Numbers(const std::string& text) {
    const std::string s = WithoutTags(text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) {
            ++i;
            continue;
        }
        std::string n;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n += s[i++];
        // A separator counts only when a digit follows, so the full stop in "costs 5." is left
        // out. It is taken once per number: "1,5" gives "1.5", while "1.2.3" gives "1.2" and "3".
        if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            n += '.';
            ++i;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n += s[i++];
        }
        out.push_back(n);
    }
    // Sorted as strings, so "10" comes before "3". That is enough, because the lists are only
    // compared for equality and the two languages may place the numbers differently.
    std::sort(out.begin(), out.end());
    return out;
}

std::string Join(const std::vector<std::string>& v) {
    if (v.empty()) return "none";
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
    return out;
}

// The first words of a text, for a problem line.
std::string Quote(const std::string& s) {
    const std::vector<char32_t> cps = Decode(s);
    if (cps.size() <= 40) return "\"" + s + "\"";
    std::size_t bytes = 0, seen = 0;
    while (bytes < s.size() && seen < 40) {
        ++bytes;
        while (bytes < s.size() && (static_cast<unsigned char>(s[bytes]) & 0xC0) == 0x80) ++bytes;
        ++seen;
    }
    return "\"" + s.substr(0, bytes) + "...\"";
}

bool IsText(const json& v) {
    if (v.is_string()) return true;
    // An empty array is not a text: a marked Russian list beside an empty English one counts as
    // having no twin. The later `get_ref` calls rely on every entry being a string.
    return v.is_array() && !v.empty() && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_string(); });
}

// Russian markers (suffix or capitalised prefix) and their English twins, longest first.
struct Marker {
    const char* ru;
    const char* en;
};
const Marker kMarkers[] = {{"RussianVer", "EnglishVer"}, {"Rus", "Eng"}, {"RU", "EN"}, {"Ru", "En"}, {"ru", "en"}};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The English twin of a key that carries a Russian marker, if the object has one.
// `expected` is the name the twin would have.
std::optional<std::string> EnglishTwin(const json& obj, const std::string& key, bool& marked, std::string& expected) {
    marked = false;
    for (const Marker& m : kMarkers) {
        const std::string ru = m.ru;
        // A suffix needs no word boundary, so a key such as `guru` is marked too; CheckObject
        // therefore also asks for Cyrillic letters before it reports a missing twin.
        if (key.size() >= ru.size() && key.compare(key.size() - ru.size(), ru.size(), ru) == 0) {
            marked = true;
            const std::string stem = key.substr(0, key.size() - ru.size());
            expected = stem + m.en;
            // The twin may carry another English marker or none. For `_nameRus` the stem is
            // `_name`, so `_nameEng`, `_nameEn`, `_nameEN` and at last plain `_name` are tried.
            // For the key `ru` the stem is empty, and the `en.empty()` test skips it.
            for (const std::string& en : {stem + m.en, stem + "En", stem + "EN", stem + "Eng", stem})
                if (en != key && !en.empty() && obj.contains(en) && IsText(obj[en])) return en;
            return std::nullopt;
        }
        // The capital shows that the marker is a word of its own: `RuHeader` gives `EnHeader`,
        // while `Rubber` does not match.
        if (key.size() > ru.size() && key.compare(0, ru.size(), ru) == 0 && std::isupper(static_cast<unsigned char>(key[ru.size()]))) {
            marked = true;
            const std::string en = std::string(m.en) + key.substr(ru.size());
            expected = en;
            if (obj.contains(en) && IsText(obj[en])) return en;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

class Checker {
public:
    Checker(const std::string& label, std::vector<std::string>& problems, const std::vector<std::string>& reported)
        : _label(label), _problems(problems), _reported(reported) {}

    // Checks a node before its children. `object` is the slash-joined path of names and `field`
    // the place within that object. A root named `A` with a child `B`, whose component has type
    // `Shop` and key `TextRU`, is reported as `A/B: Shop.TextRU`.
    void Walk(const json& node, const std::string& object, const std::string& field) {
        if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i) Walk(node[i], object, field.empty() ? field : field + "[" + std::to_string(i) + "]");
            return;
        }
        if (!node.is_object()) return;
        std::string obj = object, fld = field;
        if (auto n = node.find("name"); n != node.end() && n->is_string()) {
            obj = object.empty() ? n->get<std::string>() : object + "/" + n->get<std::string>();
            fld.clear();
        }
        if (auto t = node.find("type"); t != node.end() && t->is_string()) fld = t->get<std::string>();
        CheckObject(node, obj, fld);
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!it->is_object() && !it->is_array()) continue;
            // These three keys only hold nested nodes, so they add nothing to the field path.
            // Other keys do: `items` under `Shop` leads to `Shop.items[0]`.
            const bool structural = it.key() == "children" || it.key() == "components" || it.key() == "objects";
            Walk(*it, obj, structural ? fld : Field(fld, it.key()));
        }
    }

private:
    static std::string Field(const std::string& prefix, const std::string& key) { return prefix.empty() ? key : prefix + "." + key; }

    // `field` (a key, `Type.key` or `key[i]`) and what is wrong with it; left out when a type's own
    // check has reported the same field of the same object.
    void Report(const std::string& object, const std::string& field, const std::string& rest, const std::string& twin = "") {
        // The same finding may already be reported under the twin's name, so either name silences
        // it.
        if (Known(object, field) || (!twin.empty() && Known(object, twin))) return;
        _problems.push_back(_label + ": " + (object.empty() ? "" : object + ": ") + field + rest);
    }

    // Looks in the reported lines for `object: field` with the index cut off, so a reported
    // `TextRU[0]` also covers `TextRU[3]`. The file label takes no part in the match.
    bool Known(const std::string& object, const std::string& field) const {
        const std::string base = field.substr(0, field.find('['));
        const std::string needle = (object.empty() ? "" : object + ": ") + base;
        for (const std::string& line : _reported) {
            for (std::size_t at = line.find(needle); at != std::string::npos; at = line.find(needle, at + 1)) {
                const std::size_t end = at + needle.size();
                // Whole names only: `Shop.Text` must not match inside `Shop.TextRU`. A slash
                // before the match is allowed, so a line may give a longer object path. After a
                // failed hit the search goes on one character later.
                const bool starts = at == 0 || line[at - 1] == '/' || line[at - 1] == ' ';
                const bool ends = end == line.size() || line[end] == ':' || line[end] == ' ' || line[end] == '[';
                if (starts && ends) return true;
            }
        }
        return false;
    }

    void Bubble(const std::string& object, const std::string& where, const std::string& text) {
        const int n = VisibleLength(text);
        if (n > kBubbleLimit)
            Report(object, where, ": " + std::to_string(n) + " characters, a bubble holds at most " + std::to_string(kBubbleLimit) + ": " +
                               Quote(text));
    }

    void CheckObject(const json& obj, const std::string& object, const std::string& field) {
        // English keys already matched through a Russian marker; the second loop skips them so
        // that no pair is compared twice.
        std::vector<std::string> paired;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (!IsText(*it)) continue;
            bool marked = false;
            std::string expected;
            const std::optional<std::string> en = EnglishTwin(obj, it.key(), marked, expected);
            if (en) {
                CheckTwins(object, field, it.key(), *it, *en, obj[*en]);
                paired.push_back(*en);
            } else if (marked && HasCyrillic(it->is_string() ? it->get<std::string>() : it->dump())) {
                Report(object, Field(field, it.key()), ": the English text is missing beside it", Field(field, expected));
            }
        }
        // `PepperPhrases` (Russian, no marker) beside `PepperPhrasesEN`.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            const std::string& key = it.key();
            if (!IsText(*it) || std::find(paired.begin(), paired.end(), key) != paired.end()) continue;
            for (const char* mark : {"EN", "En"}) {
                if (!EndsWith(key, mark)) continue;
                const std::string stem = key.substr(0, key.size() - 2);
                if (obj.contains(stem) && IsText(obj[stem])) CheckTwins(object, field, stem, obj[stem], key, *it);
            }
        }
        // A customer's replica pool: one language, each entry one bubble.
        if (auto r = obj.find("_replicas"); r != obj.end() && IsText(*r) && r->is_array()) {
            const bool english = obj.value("_languageName", std::string()) == "En";
            for (std::size_t i = 0; i < r->size(); ++i) {
                const std::string where = Field(field, "_replicas[" + std::to_string(i) + "]");
                const std::string text = (*r)[i].get<std::string>();
                Bubble(object, where, text);
                if (english && HasCyrillic(text)) Report(object, where, ": Russian letters in the English text " + Quote(text));
            }
        }
    }

    // Both values must have passed IsText. Differing forms end the check, as their entries cannot
    // be lined up; differing counts do not, and the entries both sides have are still compared.
    void CheckTwins(const std::string& object, const std::string& field, const std::string& ruKey, const json& ru, const std::string& enKey,
                    const json& en) {
        const std::string ruName = Field(field, ruKey), enName = Field(field, enKey);
        if (ru.is_array() != en.is_array()) {
            Report(object, ruName, " and " + enName + ": one is a list of phrases, the other a single text");
            return;
        }
        auto entry = [](const std::string& name, std::size_t i, bool list) { return list ? name + "[" + std::to_string(i) + "]" : name; };
        const bool list = ru.is_array();
        const std::size_t nRu = list ? ru.size() : 1, nEn = list ? en.size() : 1;
        if (list && nRu != nEn)
            Report(object, ruName, " has " + std::to_string(nRu) + " phrase(s), " + enName + " has " + std::to_string(nEn) +
                               ": the two languages need the same number");
        // Runs to the longer side, so surplus phrases still get their own checks. The side that
        // has run out is a null pointer: with 3 Russian and 2 English phrases, `e` is null at
        // index 2.
        for (std::size_t i = 0; i < std::max(nRu, nEn); ++i) {
            const std::string* r = i < nRu ? (list ? &ru[i].get_ref<const std::string&>() : &ru.get_ref<const std::string&>()) : nullptr;
            const std::string* e = i < nEn ? (list ? &en[i].get_ref<const std::string&>() : &en.get_ref<const std::string&>()) : nullptr;
            if (list) {
                if (r) Bubble(object, entry(ruName, i, list), *r);
                if (e) Bubble(object, entry(enName, i, list), *e);
            }
            if (e && HasCyrillic(*e)) Report(object, entry(enName, i, list), ": Russian letters in the English text " + Quote(*e));
            if (r && e) {
                const auto a = Numbers(*r), b = Numbers(*e);
                if (a != b)
                    Report(object, entry(ruName, i, list), " and " + entry(enName, i, list) + ": the numbers differ (Russian: " + Join(a) +
                                       "; English: " + Join(b) + ")");
            }
        }
    }

    std::string _label;
    std::vector<std::string>& _problems;
    const std::vector<std::string>& _reported;
};

}  // namespace

int VisibleLength(const std::string& utf8) { return static_cast<int>(Decode(WithoutTags(utf8)).size()); }

void CheckWritingRules(const std::string& text, const std::string& label, std::vector<std::string>& problems,
                       const std::vector<std::string>& reported) {
    // The last two arguments turn exceptions off and allow comments, so broken text comes back as
    // a discarded value.
    const json doc = json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) return;  // the scene loader reports broken JSON
    Checker(label, problems, reported).Walk(doc, "", "");
}

void CheckSceneWriting(const std::filesystem::path& sceneDir, std::vector<std::string>& problems, const std::vector<std::string>& reported) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // A folder that cannot be opened sets `ec` and leaves the list empty, without a problem line.
    // An error in `increment(ec)` likewise ends the walk and does not throw.
    for (std::filesystem::recursive_directory_iterator it(sceneDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory iteration has no fixed order; sorting keeps the problem lines in the same order
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        CheckWritingRules(ss.str(), f.string(), problems, reported);
    }
}

}  // namespace cwtools
