/*
 * Defines the shared word constants and the two tests that read a token as a truth word. The
 * constants are built during static initialisation, and isTrueWord and isFalseWord compare against
 * them at run time, so neither function may be called from another file's static initialiser. A
 * reader that needs a word should use the constant here, so that its spelling is kept in one
 * place.
 */
#include "base/BcKeywords.h"

namespace BcKeywords
{

// A const object at namespace scope is private to its source file unless an earlier declaration
// says extern. The header supplies that declaration, so a new word has to be added in both places
// or other files will not link to it.
const BcString kInclude("#include");
const BcString kIncludeImposeCurrentDir("#include_impose_current_dir");
const BcString kAlias("#alias");
const BcString kCurrentDir("#currentdir");
const BcString kNewline("{newline}");
const BcString kComment("##");
// The escape makes this a single backslash character.
const BcString kBackslash("\\");

const BcString kEmpty("");

const BcString kTrue("true");
const BcString kOn("on");
const BcString kOne("1");
const BcString kFalse("false");
const BcString kOff("off");
const BcString kZero("0");

const BcString kWorld("world");
const BcString kGlobal("global");
const BcString kCamera("camera");
const BcString kRandom("random");

const BcString kParameter("#parameter");
const BcString kDispatchCondition("dispatchcondition");
const BcString kSetGlobalVariable("setglobalvariable");
const BcString kInitGlobalVariable("initglobalvariable");
const BcString kSetVariable("setvariable");
const BcString kInitVariable("initvariable");
const BcString kRepeatScript("repeatscript");
const BcString kCreateCamera("createcamera");
const BcString kCreateObject("createobject");
const BcString kMessageBatch("messagebatch");
const BcString kStop("stop");
const BcString kFinish("finish");
const BcString kLoop("loop");
const BcString kStartNextLink("startnextlink");
const BcString kNothing("nothing");
const BcString kNoWait("nowait");

const BcString kLayer("layer");
const BcString kCull("cull");
const BcString kFog("fog");
const BcString kPause("pause");
const BcString kSort("sort");
const BcString kDeformVertexes("deformvertexes");
const BcString kZBias("zbias");
const BcString kProperties("properties");
const BcString kAutoSprite("autosprite");
// This begins with the whole of kAutoSprite, so the two must be compared at full length, not as
// prefixes.
const BcString kAutoSprite2("autosprite2");
const BcString kMove("move");
const BcString kScale("scale");
const BcString kWave("wave");
const BcString kNone("none");
const BcString kDisable("disable");
const BcString kEnable("enable");
const BcString kBack("back");
const BcString kFront("front");

const BcString kMap("map");
const BcString kAnimMap("animmap");
const BcString kNoMipmaps("nomipmaps");
const BcString kScrollU("scrollu");
const BcString kScrollV("scrollv");
const BcString kRotate("rotate");
const BcString kScaleU("scaleu");
const BcString kScaleV("scalev");
const BcString kTurb("turb");
const BcString kPrelit("prelit");
const BcString kRgbGen("rgbgen");
const BcString kTexOrigin("texorigin");
const BcString kBlendFunc("blendfunc");
const BcString kClamp("clamp");
const BcString kDepthWrite("depthwrite");
const BcString kDepthFunc("depthfunc");
const BcString kAlphaFunc("alphafunc");
const BcString kTcGen("tcgen");
const BcString kTcWibble("tcwibble");
const BcString kTcUWibble("tcuwibble");
const BcString kTcVWibble("tcvwibble");
const BcString kLight("light");
const BcString kRender("Render");

const BcString kLightmap("$lightmap");
// The index equals the digit in the name: kTargetMap[3] is "$target3". Keep the order, and keep
// the size equal to the one in the header.
const BcString kTargetMap[8] = {"$target0", "$target1", "$target2", "$target3",
                                "$target4", "$target5", "$target6", "$target7"};

const BcString kLoadLevel("LoadLevel");
const BcString kLevel("Level");
const BcString kPlayerStart("PlayerStart");
const BcString kLabel("Label");

const BcString kFade("fade");
const BcString kStrobe("strobe");
const BcString kPulse("pulse");
const BcString kBlend("blend");
const BcString kTarget("target");

} // namespace BcKeywords

bool isTrueWord(const BcString& token)
{
    using namespace BcKeywords;
    // A token is matched as text, not as a number, so "ON" and "1" pass but "01" and "2" do not.
    return token.equalsNoCase(kTrue) || token.equalsNoCase(kOn) || token.equalsNoCase(kOne);
}

bool isFalseWord(const BcString& token)
{
    using namespace BcKeywords;
    // Not the opposite of isTrueWord: for a token such as "yes" both functions return false, so a
    // caller that must detect bad input has to ask both.
    return token.equalsNoCase(kFalse) || token.equalsNoCase(kOff) || token.equalsNoCase(kZero);
}
