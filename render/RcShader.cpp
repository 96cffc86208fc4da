/*
 * Turns the text of a shader block into settings and a list of layers, then drives those layers
 * from a clock. parseBlock checks the opening brace, parseBody loops to the closing one, and
 * parseWord picks the helper for the line at hand; a false result travels back up and ends the
 * parse. The shader owns its layers, and each has a state at the same index in m_layerContext, so
 * layers are added and removed only through addLayer and removeLastLayer. updateLayers works out
 * the deform matrix before it updates the layers.
 */
#include "render/RcShader.h"

#include "base/BcEvaluator.h"
#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"

namespace
{

// Returns false in every case, so a parser can record the error and leave in one statement.
bool fail(BcTokeniser& tokeniser, const char* message)
{
    tokeniser.setError(message);
    return false;
}

bool isWord(const BcString& token, const BcString& word)
{
    return token.equalsNoCase(word);
}

} // namespace

RcShader::RcShader()
{
    m_deformMatrix.setIdentity();
}

RcShader::RcShader(const BcString& name) : RcShader()
{
    setName(name);
}

// The manager may already be gone when a shader dies, so it is asked to forget this one only while
// it exists.
RcShader::~RcShader()
{
    reset();
    if (RcShaderManager::hasInstance())
        RcShaderManager::instance()->remove(this);
}

// The name is normalised in place after the copy, so the stored text can differ from the one
// passed in.
void RcShader::setName(const BcString& name)
{
    m_name = name;
    RcShaderManager::normaliseShaderName(m_name);
}

// Puts the parsed settings back to their defaults; the name and the queued draws stay.
// m_properties is only dropped, not deleted, as the shader does not own it.
void RcShader::reset()
{
    while (!m_layers.empty())
        removeLastLayer();
    m_moveEvaluator.reset();
    m_scaleEvaluator.reset();
    m_sortOrder = kDefaultSortOrder;
    m_cullMode = kCullFront;
    m_deformKind = kDeformNone;
    m_deformMatrixValid = 0;
    m_deformMatrix.setIdentity();
    m_waveSpread = 0.0f;
    m_moveDirection = {0.0f, 0.0f, 0.0f};
    m_depthBias = 0;
    m_properties = nullptr;
    m_fog = 1;
    m_pause = 1;
    m_layersLeftOut = 0;
}

// ---- Layers and the clock

void RcShader::addLayer(RcShaderLayer* layer)
{
    // Ownership passes to the shader here; removeLastLayer deletes the layer.
    m_layers.push_back(layer);
    layer->setOwnState(m_layerContext.addState());
}

void RcShader::removeLastLayer()
{
    delete m_layers.back();
    m_layers.pop_back();
    // After the pop, the size equals the index of the layer just removed: with three layers it is
    // now 2, the index of the third state. The list must not be empty on entry.
    m_layerContext.removeState(static_cast<uint32_t>(m_layers.size()));
}

float RcShader::time() const
{
    const RcShaderManager* manager = RcShaderManager::instance();
    // A nonzero m_pause follows game time, zero follows real time.
    return m_pause ? manager->gameTime() : manager->realTime();
}

// Without a context the shader's own is used. A context passed in needs a state for every layer,
// since states are fetched by layer index.
void RcShader::updateLayers(float time, RcLayerContext* context)
{
    if (!context)
        context = &m_layerContext;
    const float t = context->timeOffset + time;
    // Cleared on each update and set again only if an evaluator exists, so the flag tells whether
    // the matrix was written this time.
    m_deformMatrixValid = 0;
    if (m_scaleEvaluator)
    {
        m_scaleEvaluator->evaluateIfChanged(t);
        const float s = m_scaleEvaluator->value();
        // The scale comes before the move because setIdentity would wipe the translation. With
        // both present they combine: scale 2 fills the diagonal with 2, then direction (0, 1, 0)
        // and value 3 put (0, 3, 0) in row 3.
        m_deformMatrix.setIdentity();
        m_deformMatrix.row(0).x = s;
        m_deformMatrix.row(1).y = s;
        m_deformMatrix.row(2).z = s;
        m_deformMatrixValid = 1;
    }
    if (m_moveEvaluator)
    {
        m_moveEvaluator->evaluateIfChanged(t);
        const float v = m_moveEvaluator->value();
        // Only row 3 is written. The "wave" kind shares this evaluator but sets no direction, so
        // with the default zero direction its translation stays zero.
        BcVector4& translation = m_deformMatrix.row(3);
        translation.x = m_moveDirection.x * v;
        translation.y = m_moveDirection.y * v;
        translation.z = m_moveDirection.z * v;
        m_deformMatrixValid = 1;
    }
    for (uint32_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->update(t, context->state(i));
}

void RcShader::queueDraw(RcDrawCallback* callback, RcLayerContext* context)
{
    // The entry index is taken at queueing time, so the draw stays tied to the entry current now.
    m_queue.push_back({RcShaderManager::currentEntryIndex, callback, context});
    RcShaderManager::newEntryPending = 1;
    RcShaderManager::newViewPending = 1;
}

void RcShader::applyPrelit()
{
    for (RcShaderLayer* layer : m_layers)
        layer->rgbGenIdentity = layer->prelit ? 0 : 1;
}

// ---- The shader block

bool RcShader::parseBlock(BcTokeniser& tokeniser)
{
    // A reader already at its end counts as success and leaves the shader as it is.
    if (tokeniser.atEnd())
        return true;
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return fail(tokeniser, "a shader block starts with a line holding \"{\" alone");
    tokeniser.nextLine();
    // The count is per block, whereas layers already in the shader stay and the new ones are added
    // after them.
    m_layersLeftOut = 0;
    if (!parseBody(tokeniser))
        return false;
    // Extra layers are logged but do not fail the parse. The total adds the kept and the dropped:
    // if 8 were the most and 2 were left out, it reports 10.
    if (m_layersLeftOut > 0)
        logError("RcShader: shader \"%s\" of \"%s\" has %u layers, more than the %u a shader "
                 "may have; the last %u are left out\n",
                 m_name.c_str(), tokeniser.path().c_str(), layerCount() + m_layersLeftOut,
                 kMaxLayers, m_layersLeftOut);
    return true;
}

bool RcShader::parseBody(BcTokeniser& tokeniser)
{
    // The loop relies on parseWord moving the reader past what it has read; otherwise the same
    // line would come round again.
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0) == "}")
        {
            if (tokeniser.tokenCount() != 1)
                return fail(tokeniser, "text after the \"}\" that ends a shader");
            tokeniser.nextLine();
            return true;
        }
        if (!parseWord(tokeniser))
            return false;
    }
    return fail(tokeniser, "the file ends inside a shader block");
}

bool RcShader::parseWord(BcTokeniser& tokeniser)
{
    // Each word list runs parallel to its value list and ends in nullptr, which stops the search.
    // A new word needs its value at the same position.
    static const char* const kCullWords[] = {"none", "disable", "back", "front", nullptr};
    static const int32_t kCullValues[] = {kCullNone, kCullNone, kCullBack, kCullFront};
    static const char* const kFogWords[] = {"none", "disable", "enable", nullptr};
    static const int32_t kFogValues[] = {0, 0, 1};
    static const char* const kPauseWords[] = {"false", "true", nullptr};
    static const int32_t kPauseValues[] = {0, 1};

    const BcString word = tokeniser.token(0);
    if (isWord(word, BcKeywords::kLayer))
    {
        // The line holding the word is passed first, so parseLayer starts on the line below; a
        // bare "{" is left for parseLayer to read.
        tokeniser.nextLine();
        return parseLayer(tokeniser);
    }
    if (word == "{")
        return parseLayer(tokeniser);
    if (isWord(word, BcKeywords::kCull))
        return parseChoice(tokeniser, kCullWords, kCullValues, &m_cullMode);
    if (isWord(word, BcKeywords::kFog))
        return parseChoice(tokeniser, kFogWords, kFogValues, &m_fog);
    if (isWord(word, BcKeywords::kPause))
        return parseChoice(tokeniser, kPauseWords, kPauseValues, &m_pause);
    if (isWord(word, BcKeywords::kSort))
        return parseSort(tokeniser);
    if (isWord(word, BcKeywords::kDeformVertexes))
        return parseDeform(tokeniser);
    if (isWord(word, BcKeywords::kZBias))
    {
        if (tokeniser.tokenCount() != 1)
            return fail(tokeniser, "\"zbias\" takes no value");
        m_depthBias = 1;
        tokeniser.nextLine();
        return true;
    }
    if (isWord(word, BcKeywords::kProperties))
    {
        // A malformed block leaves the reader on the offending line, read next as a word.
        m_properties = RcShaderConfig::instance()->parseProperties(tokeniser);
        return true;
    }
    return fail(tokeniser, "not a shader word");
}

// Finds token 1 in the words, ignoring case, and stores the value at the same index. On failure
// the target is unchanged and the reader stays on the line.
bool RcShader::parseChoice(BcTokeniser& tokeniser, const char* const* words,
                           const int32_t* values, int32_t* target)
{
    if (tokeniser.tokenCount() < 2)
        return fail(tokeniser, "the word needs a value");
    const BcString value = tokeniser.token(1);
    for (int32_t i = 0; words[i]; ++i)
    {
        if (value.compareNoCase(words[i]) == 0)
        {
            *target = values[i];
            tokeniser.nextLine();
            return true;
        }
    }
    return fail(tokeniser, "not a value of the word");
}

bool RcShader::parseSort(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "\"sort\" takes one number or sort-order name");
    const BcString value = tokeniser.token(1);
    // Parsed into a local, so a bad name leaves the sort order untouched.
    int32_t order = 0;
    if (value.isInteger())
        order = value.toInt();
    else if (!RcShaderConfig::instance()->sortOrderByName(value, &order))
        return fail(tokeniser, "a sort-order name not declared in configure/shader.cfg");
    m_sortOrder = order;
    tokeniser.nextLine();
    return true;
}

// Builds the waveform aside and replaces the held one only after it parses, so a failure keeps the
// old evaluator.
bool RcShader::newEvaluator(BcTokeniser& tokeniser, uint32_t index,
                            std::unique_ptr<BcEvaluator>& out)
{
    auto evaluator = std::make_unique<BcEvaluator>();
    if (!evaluator->parse(tokeniser, index))
        return fail(tokeniser, "a waveform that does not parse");
    out = std::move(evaluator);
    return true;
}

// A later line replaces m_deformKind but not the evaluator of another kind: "scale" after "move"
// leaves both evaluators in place, and updateLayers applies both.
bool RcShader::parseDeform(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count < 2)
        return fail(tokeniser, "\"deformvertexes\" needs a kind");
    const BcString kind = tokeniser.token(1);
    if (isWord(kind, BcKeywords::kAutoSprite))
        m_deformKind = kDeformAutoSprite;
    else if (isWord(kind, BcKeywords::kAutoSprite2))
        m_deformKind = kDeformAutoSprite2;
    else if (isWord(kind, BcKeywords::kMove))
    {
        // Ten tokens are the word, the kind, three direction numbers and five for the waveform.
        // Index 4 is the last token before the waveform, as are 1 for "scale" and 2 for "wave".
        if (count != 10)
            return fail(tokeniser, "\"move\" takes a direction and a waveform");
        if (!newEvaluator(tokeniser, 4, m_moveEvaluator))
            return false;
        m_moveDirection = {static_cast<float>(tokeniser.token(2).toFloat()),
                           static_cast<float>(tokeniser.token(3).toFloat()),
                           static_cast<float>(tokeniser.token(4).toFloat())};
        m_deformKind = kDeformMove;
    }
    else if (isWord(kind, BcKeywords::kScale))
    {
        if (count != 7)
            return fail(tokeniser, "\"scale\" takes a waveform");
        if (!newEvaluator(tokeniser, 1, m_scaleEvaluator))
            return false;
        m_deformKind = kDeformScale;
    }
    else if (isWord(kind, BcKeywords::kWave))
    {
        if (count != 8)
            return fail(tokeniser, "\"wave\" takes a spread and a waveform");
        if (!newEvaluator(tokeniser, 2, m_moveEvaluator))
            return false;
        m_waveSpread = static_cast<float>(tokeniser.token(2).toFloat());
        m_deformKind = kDeformWave;
    }
    else
        return fail(tokeniser, "not a kind of \"deformvertexes\"");
    tokeniser.nextLine();
    return true;
}

bool RcShader::parseLayer(BcTokeniser& tokeniser)
{
    // The depth defaults are set before the block is read, so whatever the block sets wins. A
    // light-map pass that came first has been removed by then, so the next pass counts as the
    // first and skips these defaults.
    auto* layer = new RcShaderLayer();
    if (!m_layers.empty())
    {
        // A later pass meets the first pass's pixels exactly when that one wrote depth.
        layer->depthFunction = m_layers.front()->depthWrite == RcShaderLayer::kDepthWriteOn
                                   ? RcShaderLayer::kCompareEqual
                                   : RcShaderLayer::kCompareLessEqual;
        layer->depthWrite = RcShaderLayer::kDepthWriteOff;
    }
    addLayer(layer);
    if (!layer->parseBlock(tokeniser))
    {
        // The layer was added before parsing, so a failed one is taken off again together with its
        // state.
        removeLastLayer();
        return false;
    }
    // Light-map passes are not kept, nor the passes after the most a shader may have.
    if (layer->mapCount() > 0 && layer->mapAt(0)->kind == RcLayerMap::kLightmap)
        removeLastLayer();
    else if (m_layers.size() > kMaxLayers)
    {
        // The new layer is the last one, so this drops it and not an earlier pass. Its block has
        // been read, so parsing goes on with the line after it.
        removeLastLayer();
        ++m_layersLeftOut;
    }
    return true;
}
