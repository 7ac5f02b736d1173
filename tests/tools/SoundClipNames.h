#pragma once

#include <string>
#include <vector>

namespace tools {

// The sound manager's clip fields, its tool clips and the mini-games' clips, each a
// synthesised effect. The spoken
// AskYourParent clip is not among them.
inline const std::vector<std::string> kSynthesisedClipNames = {
    "onClickSound", "onClickSound2",    "onClickSound3",  "Close",
    "RateUs",       "MoreGame",         "WinSound",       "Valide",
    "Undo",         "ByNumberGameOver", "ByNumberOnFill", "ByNumberOnClickColor",
    "OnFill",       "OnBrush",          "PhotoSaved",     "OnFinishDrawring",
    "OpenCategory", "OpenScene",        "RightAnswer",    "WroungAnswer",
    "ClickButton",  "CollectCoins",     "BuyItem",        "FillMode",
    "BrushMode",    "PatternMode",      "MagnifyGlass",   "StickersMode",
    "ColorMode",    "GlitterMode",      "ShareYourArt",   "SaveYourArt",
    "TrashBin",     "selectLevel",      "Winner",         "Timeup",
    "Select",       "Drop",             "ValidDrop",      "starSound",
    "FireworkFuse", "FireworkBurst",
    "JumpHop1",     "JumpHop2",         "JumpHurt",       "PlatformBreak",
    "CollectFruit", "CountDown",        "NewRecord",      "Landing"};

}  // namespace tools
