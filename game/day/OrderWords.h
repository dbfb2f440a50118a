#pragma once
#include <string>
#include <vector>

#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"

// What a customer asks for, in words: the goods by name and a request to weigh them, added to the
// greeting. The goods are named by their object in the day's goods pool (`Goods`, parallel to
// `NamesRU`/`NamesEN`); `LinesRU`/`LinesEN` are requests with "{0}" for the name, taken in turn.
class OrderWords : public engine::Component {
public:
    std::vector<std::string> Goods;
    std::vector<std::string> NamesRU;
    std::vector<std::string> NamesEN;
    std::vector<std::string> LinesRU;
    std::vector<std::string> LinesEN;

    // The scene's order words, or nullptr.
    static OrderWords* Instance();
    // The request for goods object `goods` in the stored language ("" for goods without a name);
    // `turn` picks the wording.
    std::string Line(const std::string& goods, int turn) const;

    static void Bind(engine::ClassBinder<OrderWords>& b);

protected:
    void Awake() override;
    void OnDestroy() override;
};
