#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// An ordered cursor over a list of phrases.
class PhrasesNumerator : public engine::Component {
public:
    bool HasNext() const { return _index + 1 < static_cast<int>(_phrases.size()); }
    // The next phrase; the empty text once the list is exhausted (the index stays at its end).
    std::string GetNext();
    void Clear();

    const std::vector<std::string>& Phrases() const { return _phrases; }
    void Phrases(std::vector<std::string> value) { _phrases = std::move(value); }
    int index() const { return _index; }

    static void Bind(engine::ClassBinder<PhrasesNumerator>& b);

private:
    int _index = -1;
    std::vector<std::string> _phrases;
};
