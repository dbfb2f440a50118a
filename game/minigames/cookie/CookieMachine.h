#pragma once
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/BindFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Color.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Button;
class GameObject;
class SpriteMask;
class SpriteRenderer;
class Text;
}  // namespace engine
class Drawable;
class SpecialCookie;
class TransparencyCaptureToFile;

// The look variants of one sprinkle brush.
struct SprinklingToping {
    std::vector<engine::Sprite*> Sprites;
    static void Bind(engine::ClassBinder<SprinklingToping>& b);
};

// The cookie machine: cut a form, glaze it with the palette, scatter sprinkles, buy it for a price
// that grows with the work. Buying pays from the money, writes the picture to the data folder,
// puts the cookie on sale and records the facts the cookie quests test.
class CookieMachine : public engine::Component {
public:
    engine::Text* Money = nullptr;
    engine::Text* Cost = nullptr;
    engine::Button* BuyButton = nullptr;
    engine::SpriteRenderer* WhiteBase = nullptr;
    engine::SpriteMask* Color_Mask = nullptr;
    Drawable* Glaze = nullptr;
    std::vector<engine::GameObject*> Doughs;
    std::vector<engine::GameObject*> DoughsForSave;
    std::vector<engine::GameObject*> Forms;
    std::vector<engine::Sprite*> WhiteBases;
    engine::Color Black{0, 0, 0, 1};
    SpecialCookie* _flameCookie = nullptr;
    engine::Color _flameColor{};
    SpecialCookie* _waterCookie = nullptr;
    engine::Color _waterColor{};
    SpecialCookie* _dirtyCookie = nullptr;
    engine::Color _dirtyColor{};
    SpecialCookie* _astroCookie = nullptr;
    engine::Color _darkBlueColor{};
    SpecialCookie* _artistCookie = nullptr;
    SpecialCookie* _catsCookie = nullptr;
    engine::Color _brownColor{};
    engine::Color _whiteColor{};
    SpecialCookie* _minimalCookie = nullptr;
    SpecialCookie* _gardenCookie = nullptr;
    engine::Color _greenColor{};
    std::vector<SprinklingToping> Brushes;
    engine::SpriteRenderer* EmptySprinking = nullptr;
    engine::GameObject* SprinkingCanvas = nullptr;
    engine::GameObject* Strickers = nullptr;
    TransparencyCaptureToFile* CookieSaver = nullptr;

    int CurrentForm = 0;
    engine::Sequence s;
    engine::GameObject* SprinkingsParent = nullptr;
    int CurrentBrushID = 0;
    float cost = 0;
    int SprinkingsAmount = 0;
    bool isDeputatCookie = false;

    // Glaze pixel changes since the last reset; writing it records the pen colour as used.
    static float PaintedPixels();
    static void PaintedPixels(float value);
    // The distinct pen colours used since the last reset, in order of first use.
    static std::vector<engine::Color> _usedColors;
    // "isСandidateCookie" (Cyrillic Es): the last bought cookie carries the candidate stickers.
    static bool IsCandidateCookie();
    static void IsCandidateCookie(bool value);
    static const char* const kCandidateKey;

    // Two colours as 4-vectors whose squared distance is below 1e-10.
    static bool ApproximatelyEqual(const engine::Color& a, const engine::Color& b);
    static bool IsContainsColor(const std::vector<engine::Color>& colors, const engine::Color& color);
    // Back to the values a fresh process starts with.
    static void ResetStatics();

    void ChooseForm(int id);
    void SelectBrush(int id);
    void TapSparking();
    void UpdateCost();
    void SaveCookie();
    void ResetDough();
    void SetDough(int id);
    void SetWhiteBase(int id);
    void ToMenu();

    void Start() override;
    static void Bind(engine::ClassBinder<CookieMachine>& b);

private:
    engine::Routine CostUpdater();
    void MakeSprinkingsParent();
    void OnColorSelected();
    void DoughButton(int index, bool interactable);
    void MarkSpecial(SpecialCookie* cookie, bool done);
};
