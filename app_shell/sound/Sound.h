#pragma once

namespace colorwood {

// The app's sound effects by number, as every mode asks SoundManager::PlaySfx for them. The
// value of each member is its position; stored and authored values rely on it, so members are
// never reordered. Any other value plays nothing.
enum class Sound : int {
    Click = 0,
    Click2 = 1,
    Click3 = 2,
    Close = 3,
    MoreGame = 4,
    RateUs = 5,
    OnFill = 6,
    OnBrush = 7,
    FinishDrawing = 8,
    MagnifyGlass = 9,
    PhotoSaved = 10,
    OpenCategory = 11,
    OpenScene = 12,
    RightAnswer = 13,
    WroungAnswer = 14,
    ClickButton = 15,
    Valide = 16,
    Undo = 17,
    Win = 18,
    FillMode = 19,
    BrushMode = 20,
    PatternMode = 21,
    GlitterMode = 22,
    StickersMode = 23,
    ColorMode = 24,
    ShareYourArt = 25,
    SaveYourArt = 26,
    TrashBin = 27,
    CollectCoins = 28,
    AskYourParent = 29,
    ByNumberGameOver = 30,
    ByNumberOnFill = 31,
    ByNumberOnClickColor = 32,
    BuyItem = 33,
};

// How many members Sound has.
inline constexpr int kSoundCount = 34;

}  // namespace colorwood
