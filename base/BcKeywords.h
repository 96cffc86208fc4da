#pragma once

#include "base/BcString.h"

// The words that the engine's text readers compare tokens against, held once. The texts
// are exactly the words of the formats (case included); a reader compares a token with
// `equalsNoCase` (length first, then the letters without regard to case), except the
// tokeniser's "##" and "\" tests, which are exact.
//
// The strings are built by static initialisation before main and never change, so any
// thread may read them; they are not for use from other static initialisers.
namespace BcKeywords
{

// Tokeniser directives.
extern const BcString kInclude;                 // "#include"
extern const BcString kIncludeImposeCurrentDir; // "#include_impose_current_dir"
extern const BcString kAlias;                   // "#alias"
extern const BcString kCurrentDir;              // "#currentdir"
extern const BcString kNewline;                 // "{newline}"
extern const BcString kComment;                 // "##"
extern const BcString kBackslash;               // "\"

// The empty text: a default current directory and an empty name.
extern const BcString kEmpty; // ""

// Truth words (see isTrueWord, isFalseWord).
extern const BcString kTrue;  // "true"
extern const BcString kOn;    // "on"
extern const BcString kOne;   // "1"
extern const BcString kFalse; // "false"
extern const BcString kOff;   // "off"
extern const BcString kZero;  // "0"

// Space words of level object creation and script values.
extern const BcString kWorld;  // "world"
extern const BcString kGlobal; // "global"
extern const BcString kCamera; // "camera"
extern const BcString kRandom; // "random"

// Dispatch-script words.
extern const BcString kParameter;          // "#parameter"
extern const BcString kDispatchCondition;  // "dispatchcondition"
extern const BcString kSetGlobalVariable;  // "setglobalvariable"
extern const BcString kInitGlobalVariable; // "initglobalvariable"
extern const BcString kSetVariable;        // "setvariable"
extern const BcString kInitVariable;       // "initvariable"
extern const BcString kRepeatScript;       // "repeatscript"
extern const BcString kCreateCamera;       // "createcamera"
extern const BcString kCreateObject;       // "createobject"
extern const BcString kMessageBatch;       // "messagebatch"
extern const BcString kStop;               // "stop"
extern const BcString kFinish;             // "finish"
extern const BcString kLoop;               // "loop"
extern const BcString kStartNextLink;      // "startnextlink"
extern const BcString kNothing;            // "nothing"
extern const BcString kNoWait;             // "nowait"

// Shader block words.
extern const BcString kLayer;          // "layer"
extern const BcString kCull;           // "cull"
extern const BcString kFog;            // "fog"
extern const BcString kPause;          // "pause"
extern const BcString kSort;           // "sort"
extern const BcString kDeformVertexes; // "deformvertexes"
extern const BcString kZBias;          // "zbias"
extern const BcString kProperties;     // "properties"
extern const BcString kAutoSprite;     // "autosprite"
extern const BcString kAutoSprite2;    // "autosprite2"
extern const BcString kMove;           // "move"
extern const BcString kScale;          // "scale"
extern const BcString kWave;           // "wave"
extern const BcString kNone;           // "none"
extern const BcString kDisable;        // "disable"
extern const BcString kEnable;         // "enable"
extern const BcString kBack;           // "back"
extern const BcString kFront;          // "front"

// Shader layer words.
extern const BcString kMap;        // "map"
extern const BcString kAnimMap;    // "animmap"
extern const BcString kNoMipmaps;  // "nomipmaps"
extern const BcString kScrollU;    // "scrollu"
extern const BcString kScrollV;    // "scrollv"
extern const BcString kRotate;     // "rotate"
extern const BcString kScaleU;     // "scaleu"
extern const BcString kScaleV;     // "scalev"
extern const BcString kTurb;       // "turb"
extern const BcString kPrelit;     // "prelit"
extern const BcString kRgbGen;     // "rgbgen"
extern const BcString kTexOrigin;  // "texorigin"
extern const BcString kBlendFunc;  // "blendfunc"
extern const BcString kClamp;      // "clamp"
extern const BcString kDepthWrite; // "depthwrite"
extern const BcString kDepthFunc;  // "depthfunc"
extern const BcString kAlphaFunc;  // "alphafunc"
extern const BcString kTcGen;      // "tcgen"
extern const BcString kTcWibble;   // "tcwibble"
extern const BcString kTcUWibble;  // "tcuwibble"
extern const BcString kTcVWibble;  // "tcvwibble"
extern const BcString kLight;      // "light"
extern const BcString kRender;     // "Render"

// Map names of the layer reader: the light map and render targets 0 to 7.
extern const BcString kLightmap;     // "$lightmap"
extern const BcString kTargetMap[8]; // "$target0" ... "$target7"

// Level words: lookup keys of the level readers.
extern const BcString kLoadLevel;   // "LoadLevel"
extern const BcString kLevel;       // "Level"
extern const BcString kPlayerStart; // "PlayerStart"
extern const BcString kLabel;       // "Label"

// Particle and model words.
extern const BcString kFade;   // "fade"
extern const BcString kStrobe; // "strobe"
extern const BcString kPulse;  // "pulse"
extern const BcString kBlend;  // "blend"
extern const BcString kTarget; // "target"

} // namespace BcKeywords

// True when the token is "true", "on" or "1", compared without regard to case.
bool isTrueWord(const BcString& token);
// True when the token is "false", "off" or "0", compared without regard to case.
bool isFalseWord(const BcString& token);
