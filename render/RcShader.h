#pragma once

#include "base/BcMatrix4.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "render/RcLayerContext.h"
#include "render/RcQueuedDraw.h"
#include "render/RcResource.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcEvaluator;
class BcTokeniser;
class RcDrawCallback;
class RcShaderLayer;
class RcShaderProperties;

// One material: texture layers in draw order and the block settings of every draw made with
// it (sort order, culling, fog, depth bias, vertex deformation, properties, clock), plus the
// draws queued on it this frame. Read from ".shader" scripts (the shader block here, the
// layer blocks in RcShaderLayer); held by the groups of the shader manager. Main thread only.
class RcShader : public RcResource
{
    BC_DECLARE_CLASS(RcShader, RcResource)

public:
    static constexpr int32_t kDefaultSortOrder = 16;
    // A shader keeps at most this many layers: each is a pass over everything drawn with it
    // every frame. The layers after them are read and left out, and the log says so once.
    static constexpr uint32_t kMaxLayers = 4;

    enum Cull : int32_t
    {
        kCullNone = 0,
        kCullBack = 1,
        kCullFront = 2,
    };
    enum Deform : int32_t
    {
        kDeformNone = 0,
        kDeformMove = 1,
        kDeformScale = 2,
        kDeformWave = 3,
        kDeformAutoSprite = 5,
        kDeformAutoSprite2 = 6,
    };

    RcShader();
    // The name is normalised (lower case, forward slashes).
    explicit RcShader(const BcString& name);
    // Deletes the layers and leaves the manager's list.
    ~RcShader() override;

    void setName(const BcString& name);
    const BcString& name() const { return m_name; }

    // Reads the shader block from the tokeniser's current line: "{", shader words, "}". At
    // the end of the file the shader is accepted empty. False at the first failure, which is
    // recorded on the tokeniser with its line.
    bool parseBlock(BcTokeniser& tokeniser);

    // Appends the layer (owned) and a fresh state for it in the shader's own context.
    void addLayer(RcShaderLayer* layer);
    uint32_t layerCount() const { return static_cast<uint32_t>(m_layers.size()); }
    // The layers of the last block read that passed kMaxLayers.
    uint32_t layersLeftOut() const { return m_layersLeftOut; }
    // `index` below layerCount().
    RcShaderLayer* layerAt(uint32_t index) const { return m_layers[index]; }
    RcLayerContext& defaultLayerContext() { return m_layerContext; }

    // The shader's clock: the game time, or the real time when "pause false" was given.
    float time() const;
    // Brings the deformation and every layer to `time` plus the context's offset, with the
    // context's layer states (null: the shader's own).
    void updateLayers(float time, RcLayerContext* context);
    // Queues a draw with the current draw entry; the next draw entry and view start fresh.
    void queueDraw(RcDrawCallback* callback, RcLayerContext* context);
    void clearQueue() { m_queue.clear(); }
    const std::vector<RcQueuedDraw>& queue() const { return m_queue; }
    // Every layer's rgbgen-identity flag becomes the inverse of its prelit flag.
    void applyPrelit();
    // Deletes the layers and evaluators and restores the block defaults.
    void reset();

    uint32_t sortOrder() const { return static_cast<uint32_t>(m_sortOrder); }
    void setSortOrder(int32_t value) { m_sortOrder = value; }
    int32_t cullMode() const { return m_cullMode; }
    int32_t deformKind() const { return m_deformKind; }
    int32_t isDeformMatrixValid() const { return m_deformMatrixValid; }
    const BcMatrix4& deformMatrix() const { return m_deformMatrix; }
    BcEvaluator* moveEvaluator() const { return m_moveEvaluator.get(); }
    BcEvaluator* scaleEvaluator() const { return m_scaleEvaluator.get(); }
    float waveSpread() const { return m_waveSpread; }
    const BcVector3& moveDirection() const { return m_moveDirection; }
    int32_t depthBias() const { return m_depthBias; }
    int32_t fog() const { return m_fog; }
    int32_t pause() const { return m_pause; }
    // The shared property set ("properties" block), owned by RcShaderConfig; or null.
    const RcShaderProperties* properties() const { return m_properties; }

private:
    bool parseBody(BcTokeniser& tokeniser);
    bool parseWord(BcTokeniser& tokeniser);
    bool parseLayer(BcTokeniser& tokeniser);
    bool parseChoice(BcTokeniser& tokeniser, const char* const* words, const int32_t* values,
                     int32_t* target);
    bool parseSort(BcTokeniser& tokeniser);
    bool parseDeform(BcTokeniser& tokeniser);
    bool newEvaluator(BcTokeniser& tokeniser, uint32_t index, std::unique_ptr<BcEvaluator>& out);
    void removeLastLayer();

    int32_t m_sortOrder = kDefaultSortOrder;
    std::vector<RcShaderLayer*> m_layers; // owned, in file order
    BcString m_name;
    int32_t m_cullMode = kCullFront;
    int32_t m_deformKind = kDeformNone;
    int32_t m_deformMatrixValid = 0;
    BcMatrix4 m_deformMatrix;
    std::unique_ptr<BcEvaluator> m_moveEvaluator; // "move" and "wave"
    std::unique_ptr<BcEvaluator> m_scaleEvaluator;
    float m_waveSpread = 0.0f;
    BcVector3 m_moveDirection = {0.0f, 0.0f, 0.0f};
    int32_t m_depthBias = 0;
    const RcShaderProperties* m_properties = nullptr;
    RcLayerContext m_layerContext;
    int32_t m_fog = 1;
    std::vector<RcQueuedDraw> m_queue;
    int32_t m_pause = 1;
    uint32_t m_layersLeftOut = 0;
};
