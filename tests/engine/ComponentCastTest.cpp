// Casts answered from the per-type table agree with dynamic_cast, for hits, misses, interfaces
// that sit at an offset inside the component, and components of unregistered types.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "tests/support/SceneFixture.h"

namespace {

// Stands outside the component hierarchy, so a Component pointer reaches it only by a cast across
// to a sibling base. The field lets the test check that such a pointer leads to real storage.
struct Weighed {
    virtual ~Weighed() = default;
    double grams = 0;
};
struct Priced {
    virtual ~Priced() = default;
    long long cents[3] = {};
};

class CastBase : public engine::Component {
public:
    static void Bind(engine::ClassBinder<CastBase>&) {}
};
ENGINE_REGISTER_COMPONENT(CastBase);
// The interfaces come after the component base, so their subobjects are at an offset.
class CastGood : public CastBase, public Weighed, public Priced {
public:
    static void Bind(engine::ClassBinder<CastGood>& b) { b.base<CastBase>(); }
};
ENGINE_REGISTER_COMPONENT(CastGood);
class CastWeight : public engine::Component, public Weighed {
public:
    static void Bind(engine::ClassBinder<CastWeight>&) {}
};
ENGINE_REGISTER_COMPONENT(CastWeight);
class CastPlain : public engine::Component {
public:
    static void Bind(engine::ClassBinder<CastPlain>&) {}
};
ENGINE_REGISTER_COMPONENT(CastPlain);
// Has no registration, so its state().type stays null and there is no type entry to look an answer
// up by. Casts to and from it still have to agree with dynamic_cast.
class CastUnregistered : public CastBase, public Priced {};

class ComponentCastTest : public cwtest::SceneFixture {
protected:
    // Checks the cast on each component of the object and then GetComponent. The lambda returns
    // the first match in component order, so GetComponent has to respect that order as well as the
    // type.
    template <class T> void ExpectSame(engine::GameObject& o, const char* when) {
        for (auto& c : o.components()) {
            T* expected = dynamic_cast<T*>(c.get());
            EXPECT_EQ(engine::ComponentCast<T>::Of(c.get()), expected) << when << ": " << typeid(*c).name() << " as " << typeid(T).name();
        }
        EXPECT_EQ(o.GetComponent<T>(), [&]() -> T* {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }()) << when;
    }
    void ExpectAll(engine::GameObject& o, const char* when) {
        ExpectSame<CastBase>(o, when);
        ExpectSame<CastGood>(o, when);
        ExpectSame<CastWeight>(o, when);
        ExpectSame<CastPlain>(o, when);
        ExpectSame<CastUnregistered>(o, when);
        ExpectSame<Weighed>(o, when);
        ExpectSame<Priced>(o, when);
        ExpectSame<engine::Component>(o, when);
    }
};

TEST_F(ComponentCastTest, AgreesWithDynamicCastOnFirstAndLaterAsks) {
    LoadScene(R"({"objects": [{"name": "Shelf"}]})");
    auto* shelf = Find("Shelf");
    ASSERT_NE(shelf, nullptr);
    // CastPlain comes first, so a search for one of the other types has to get past a miss.
    shelf->AddComponent<CastPlain>();
    auto* good = shelf->AddComponent<CastGood>();
    auto* weight = shelf->AddComponent<CastWeight>();
    auto* odd = shelf->AddComponent<CastUnregistered>();
    // Confirms the setup: one component with a type entry and one without, so both ways of
    // answering are exercised.
    ASSERT_NE(good->state().type, nullptr);
    ASSERT_EQ(odd->state().type, nullptr);
    // The interface pointers really are at an offset, so a table that kept no offset fails.
    ASSERT_NE(static_cast<void*>(static_cast<Priced*>(good)), static_cast<void*>(static_cast<engine::Component*>(good)));
    // The same questions are asked twice because a wrongly stored answer, such as a hit kept
    // without its offset or a miss kept as a hit, would show only on a later ask.
    ExpectAll(*shelf, "first ask");
    ExpectAll(*shelf, "answered from the table");
    EXPECT_EQ(engine::ComponentCast<Priced>::Of(good), static_cast<Priced*>(good));
    EXPECT_EQ(engine::ComponentCast<Weighed>::Of(weight), static_cast<Weighed*>(weight));
    EXPECT_EQ(engine::ComponentCast<Priced>::Of(weight), nullptr);
    // Writing through the answer reaches the component's own field.
    engine::ComponentCast<Weighed>::Of(good)->grams = 250;
    EXPECT_EQ(good->grams, 250);
    // Two of the four components carry Priced. They have to come back in the order they were
    // added, including the one with no type entry.
    std::vector<Priced*> priced = shelf->GetComponents<Priced>();
    ASSERT_EQ(priced.size(), 2u);
    EXPECT_EQ(priced[0], static_cast<Priced*>(good));
    EXPECT_EQ(priced[1], static_cast<Priced*>(odd));
}

}  // namespace
