/*
 * Exercises the GPU device and its presenters: recovery from a lost device, refused arguments,
 * indexed drawing, logging of unknown states, frame digests, captures to disk and read-back. Tests
 * that need a device build their own TestDevice, which reaches the device through -> and adds
 * helpers that draw quads and count pixels of one colour. Buffers, textures and surfaces come back
 * as raw pointers and are released by hand. The capture tests write into a temporary directory and
 * read the files back, so they check the bytes on disk as well as the presenter's own state.
 */
#include "GpuTestDevice.h"

#include "sys/os/SysLog.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TempDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#ifdef ZEZOV_HAVE_SDL
#include "sys/gpu/SdlPresenter.h"

#include <SDL.h>
#endif

using gputest::TestDevice;

namespace
{

// Walks the whole recovery: the loss shows at present, polling continues until the device may be
// reset, default-pool objects are released, and then the reset goes through. A reset tried too
// early fails without spoiling a later one.
TEST(GpuDevice, LostDeviceIsResetOnceDefaultPoolObjectsAreReleased)
{
    TestDevice d;
    sys::GpuVertexBuffer* buffer = nullptr;
    ASSERT_EQ(sys::kGpuOk,
              d->createVertexBuffer(640, sys::kUsageDynamic, 0, sys::Pool::defaultPool, &buffer));
    sys::GpuTexture* managed = nullptr;
    ASSERT_EQ(sys::kGpuOk,
              d->createTexture(4, 4, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &managed));
    EXPECT_EQ(sys::kGpuOk, d->testCooperativeLevel());
    // The 2 matches the two testCooperativeLevel calls below that still answer lost; the third
    // answers not reset. The present and the early reset in between do not use up the count.
    d->simulateDeviceLost(2);
    d->endScene();
    EXPECT_EQ(sys::kGpuDeviceLost, d->present());
    EXPECT_EQ(sys::kGpuDeviceLost, d->testCooperativeLevel());
    EXPECT_EQ(sys::kGpuDeviceLost, d->reset(d.parameters()));
    EXPECT_EQ(sys::kGpuDeviceLost, d->testCooperativeLevel());
    EXPECT_EQ(sys::kGpuDeviceNotReset, d->testCooperativeLevel());
    EXPECT_EQ(sys::kGpuInvalidCall, d->reset(d.parameters())) << "a default-pool buffer is alive";
    buffer->release();
    // The managed texture is still held at this point, so the 0 also shows that managed objects
    // are not counted and do not block a reset.
    EXPECT_EQ(0, d->liveDefaultPoolObjects());
    ASSERT_EQ(sys::kGpuOk, d->reset(d.parameters()));
    EXPECT_EQ(sys::kGpuOk, d->testCooperativeLevel());
    // Managed textures survive; states are back to their defaults.
    EXPECT_EQ(1u, managed->levelCount());
    // Starts at 0 so that the 1 checked below can only have been written by the device.
    uint32_t zEnable = 0;
    d->getRenderState(sys::RenderState::zEnable, &zEnable);
    EXPECT_EQ(1u, zEnable);
    EXPECT_EQ(sys::kGpuOk, d->present());
    managed->release();
}

TEST(GpuDevice, BadSizesAndRangesAreRefused)
{
    TestDevice d;
    sys::GpuTexture* t = nullptr;
    EXPECT_NE(sys::kGpuOk,
              d->createTexture(0, 4, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &t));
    EXPECT_NE(sys::kGpuOk,
              d->createTexture(8193, 4, 1, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &t));
    // A 4 x 4 managed texture is accepted in a colour format, so it is the depth format that is
    // refused here.
    EXPECT_NE(sys::kGpuOk,
              d->createTexture(4, 4, 1, 0, sys::Format::d24s8, sys::Pool::managed, &t));
    sys::GpuIndexBuffer* ib = nullptr;
    EXPECT_NE(sys::kGpuOk,
              d->createIndexBuffer(12, 0, sys::Format::unknown, sys::Pool::defaultPool, &ib));
    sys::PresentParameters p = d.parameters();
    // The back buffer is refused at the same two sizes as the texture width. A failed create
    // leaves the pointer null, so there is nothing to release.
    for (uint32_t size : {0u, 8193u})
    {
        p.backBufferWidth = size;
        sys::GpuDevice* device = nullptr;
        EXPECT_NE(sys::kGpuOk, sys::GpuDevice::create(p, 0, {}, &device));
        EXPECT_EQ(nullptr, device);
    }
    sys::GpuVertexBuffer* vb = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createVertexBuffer(64 * 4, 0, 0, sys::Pool::managed, &vb));
    void* data = nullptr;
    // The buffer holds 256 bytes and this range ends at 192 + 128 = 320. The refused lock leaves
    // data null and needs no unlock before the next lock, whose range ends at 64 + 64 = 128.
    EXPECT_NE(sys::kGpuOk, vb->lock(64 * 3, 128, &data, 0));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(sys::kGpuOk, vb->lock(64, 64, &data, sys::kLockNoOverwrite));
    EXPECT_EQ(sys::kGpuOk, vb->unlock());
    // Drawing past the end of the bound buffer fails instead of reading beyond it.
    d->setStreamSource(0, vb, 0, 64);
    d->setFvf(sys::kFvfEngineVertex);
    // With a stride of 64 the buffer holds vertices 0 to 3, while one triangle starting at vertex
    // 2 needs 2, 3 and 4.
    EXPECT_NE(sys::kGpuOk, d->drawPrimitive(sys::PrimitiveType::triangleList, 2, 1));
    vb->release();
}

// The vertex buffer stays locked from before the first draw until after the second, so a draw must
// read what has been written through the pointer without waiting for an unlock.
TEST(GpuDevice, DrawsIndexedFromABufferThatIsStillLocked)
{
    TestDevice d;
    d.diffuseOnly();
    sys::GpuVertexBuffer* vb = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createVertexBuffer(64 * 8, sys::kUsageDynamic | sys::kUsageWriteOnly,
                                                 0, sys::Pool::systemMemory, &vb));
    sys::GpuIndexBuffer* ib = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createIndexBuffer(12, sys::kUsageWriteOnly, sys::Format::index16,
                                                sys::Pool::defaultPool, &ib));
    sys::EngineVertex* v = nullptr;
    // Offset 0 with size 0 locks the whole buffer, which the writes up to vertex 7 rely on.
    ASSERT_EQ(sys::kGpuOk, vb->lock(0, 0, reinterpret_cast<void**>(&v), sys::kLockDiscard));
    // Vertices 4..7 are a quad over the left half of the target.
    const float corners[4][2] = {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
    // Vertices 0 to 3 are left unwritten, so the quad appears only if the draw adds its base
    // vertex. The white colour is what the pixel counts look for.
    for (int i = 0; i < 4; ++i)
        v[4 + i] = {corners[i][0], corners[i][1], 0.5f, {}, 0, 0, 1, 0xFFFFFFFFu, {}, 0, 0, 0, 0};
    uint16_t* indices = nullptr;
    ASSERT_EQ(sys::kGpuOk, ib->lock(0, 0, reinterpret_cast<void**>(&indices), 0));
    // The two triangles share the edge from 1 to 2 and wind the same way, so culling treats them
    // alike.
    const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
    std::copy(quad, quad + 6, indices);
    ib->unlock();
    d->setStreamSource(0, vb, 0, 64);
    d->setIndices(ib);
    d->setFvf(sys::kFvfEngineVertex);
    // The base vertex 4 is added to each index, so indices 0 to 3 fetch vertices 4 to 7. The range
    // given with it, from 0 for 4 vertices, applies to the indices before that addition.
    EXPECT_EQ(sys::kGpuOk,
              d->drawIndexedPrimitive(sys::PrimitiveType::triangleList, 4, 0, 4, 0, 2));
    EXPECT_EQ(128, d.count(0xFFFFFF));
    // An index outside the vertex range drops its triangle.
    indices[5] = 9;
    // The first draw left white pixels and its depth values behind; without this clear they would
    // still be counted, and could affect the second draw.
    d->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer, 0, 1.0f, 0);
    EXPECT_EQ(sys::kGpuOk,
              d->drawIndexedPrimitive(sys::PrimitiveType::triangleList, 4, 0, 4, 0, 2));
    // Only the triangle 0, 1, 2 is left, roughly half of the 128 pixels. The exact number depends
    // on which pixels the diagonal covers, so it is only bounded.
    EXPECT_GT(d.count(0xFFFFFF), 0);
    EXPECT_LT(d.count(0xFFFFFF), 128);
    vb->unlock();
    vb->release();
    ib->release();
}

// The log sink is a plain function with no context argument, so the lines are gathered at
// namespace scope and the test has to clear them before it starts.
std::vector<std::string> captured;
void captureLine(const char* line)
{
    captured.emplace_back(line);
}

TEST(GpuDevice, UnknownStatesAreStoredAndLoggedOnce)
{
    captured.clear();
    sys::setLogSink(captureLine);
    {
        TestDevice d;
        const auto unknown = static_cast<sys::RenderState>(200);
        EXPECT_EQ(sys::kGpuOk, d->setRenderState(unknown, 5));
        EXPECT_EQ(sys::kGpuOk, d->setRenderState(unknown, 6));
        uint32_t value = 0;
        d->getRenderState(unknown, &value);
        EXPECT_EQ(6u, value);
        // State 200 is unknown but can be stored, whereas 256 lies outside the range that is kept
        // and is refused.
        EXPECT_NE(sys::kGpuOk, d->setRenderState(static_cast<sys::RenderState>(256), 1));
        EXPECT_EQ(sys::kGpuOk, d->setTextureStageState(5, sys::TextureStageState::colorOp, 4));
        EXPECT_EQ(sys::kGpuOk, d->setTextureStageState(5, sys::TextureStageState::colorOp, 4));
        // An unknown cull mode draws unculled instead of failing.
        d->setRenderState(sys::RenderState::cullMode, 99);
        d.diffuseOnly();
        d.quad(0, 0, 4, 4, 0xFFFFFFFFu);
        d.quad(0, 0, 4, 4, 0xFFFFFFFFu);
        EXPECT_EQ(16, d.count(0xFFFFFF));
    }
    // The sink is removed after the inner scope has destroyed the device, so that logging from
    // later tests does not end up in captured.
    sys::setLogSink(nullptr);
    // Three lines fit one each for render state 200, the state of stage 5 and cull mode 99,
    // although each of them was set or drawn with twice.
    EXPECT_EQ(3u, captured.size());
}

// The digest of presented frames tells apart any one pixel changed (in a whole group of
// lanes, or in the odd pixels after the last group), frames of other sizes, and the same
// frames in another order; the same frames give the same digest.
TEST(GpuDevice, HeadlessDigestTellsFramesApart)
{
    using sys::HeadlessPresenter;
    // The running digest to start from. A call takes the digest so far and returns the next one,
    // so a sequence of frames is digested by passing each result on.
    constexpr uint64_t kBasis = 14695981039346656037ull;
    std::vector<uint32_t> frame(7 * 5); // 17 pairs and one pixel over
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = 0xFF000000u + static_cast<uint32_t>(i * 0x010203u);
    const uint64_t base = HeadlessPresenter::digestFrame(kBasis, 7, 5, frame);
    EXPECT_EQ(base, HeadlessPresenter::digestFrame(kBasis, 7, 5, frame));
    std::vector<uint64_t> seen = {base};
    // Pixels 0 and 1 are the two halves of the first pair, 33 ends the last pair, and 34 is the
    // pixel left over. Flipping one bit in any of them has to change the digest.
    for (size_t changed : {size_t{0}, size_t{1}, size_t{9}, size_t{31}, size_t{33}, size_t{34}})
    {
        std::vector<uint32_t> other = frame;
        other[changed] ^= 0x00000100u;
        seen.push_back(HeadlessPresenter::digestFrame(kBasis, 7, 5, other));
    }
    std::vector<uint32_t> swapped = frame;
    // Pixels 2 and 3 belong to the same pair and differ in value, so this catches a digest that
    // ignores the order within a pair.
    std::swap(swapped[2], swapped[3]);
    seen.push_back(HeadlessPresenter::digestFrame(kBasis, 7, 5, swapped));
    // The same 35 pixels as 5 x 7 instead of 7 x 5: only the dimensions can tell the two apart.
    seen.push_back(HeadlessPresenter::digestFrame(kBasis, 5, 7, frame));
    std::vector<uint32_t> blank(frame.size(), 0);
    // base already covers frame, so this is frame then blank; the next digest takes the same two
    // frames the other way round.
    const uint64_t thenBlank = HeadlessPresenter::digestFrame(base, 7, 5, blank);
    const uint64_t blankFirst = HeadlessPresenter::digestFrame(
        HeadlessPresenter::digestFrame(kBasis, 7, 5, blank), 7, 5, frame);
    seen.push_back(thenBlank);
    seen.push_back(blankFirst);
    // Sorting puts equal digests side by side, so adjacent_find reports a clash between any two of
    // the eleven and not just between neighbours in the list.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));
}

TEST(GpuDevice, HeadlessPresenterKeepsTheFrameAndWritesBmp)
{
    TestDevice d(4, 2);
    d.diffuseOnly();
    d.quad(0, 0, 2, 2, 0xFF123456u);
    d->endScene();
    ASSERT_EQ(sys::kGpuOk, d->present());
    EXPECT_EQ(1u, d.presenter().frameCount());
    EXPECT_EQ(0x123456u, d.presenter().pixel(1, 1) & 0xFFFFFF);
    EXPECT_EQ(0x000000u, d.presenter().pixel(3, 1) & 0xFFFFFF);
    TempDirectory dir;
    const std::string path = dir.path() + "/frame.bmp";
    ASSERT_TRUE(d.presenter().writeBmp(path.c_str()));
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // A BMP of this kind has 54 header bytes, then two rows of 4 x 3 = 12 bytes, which need no
    // padding. Byte 18 is the low byte of the width and byte 28 the bits per pixel. The first
    // stored pixel is the bottom left one, inside the 2 x 2 quad.
    ASSERT_EQ(54u + 2 * 12, bytes.size());
    EXPECT_EQ('B', bytes[0]);
    EXPECT_EQ(4, bytes[18]);
    EXPECT_EQ(24, bytes[28]);
    // Bottom row first, blue green red.
    EXPECT_EQ(0x56, bytes[54]);
    EXPECT_EQ(0x34, bytes[55]);
    EXPECT_EQ(0x12, bytes[56]);
}

TEST(GpuDevice, HeadlessPresenterWritesTheFramesTheEnvironmentLists)
{
    TestDevice d(2, 2);
    d->clear(0, nullptr, sys::kClearTarget, 0xFF00AA00u, 1.0f, 0);
    sys::GpuSurface* target = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->getRenderTarget(0, &target));
    TempDirectory dir;
    // Bad entries are skipped; the good ones around them still count.
    ::setenv("ZEZOV_CAPTURE_FRAMES", "2, x 0 -1 3x 4", 1);
    ::setenv("ZEZOV_CAPTURE_DIR", dir.path().c_str(), 1);
    // The variables are read during this call, so they can be unset before the first present and
    // do not leak into other tests.
    auto presenter = sys::HeadlessPresenter::fromEnvironment();
    ::unsetenv("ZEZOV_CAPTURE_FRAMES");
    ::unsetenv("ZEZOV_CAPTURE_DIR");
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(0, presenter->present(*target));
    target->release();
    for (int frame = 1; frame <= 4; ++frame)
    {
        std::ifstream file(dir.path() + "/frame" + std::to_string(frame) + ".bmp",
                           std::ios::binary);
        // Frames are counted from 1, and the list leaves just 2 and 4: "2," is accepted with its
        // comma, while "3x" is not taken as 3.
        EXPECT_EQ(frame == 2 || frame == 4, file.good()) << frame;
        if (!file.good())
            continue;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        // A row of two pixels takes 6 bytes and is padded to 8, as BMP rows fill whole groups of 4
        // bytes. Byte 55 is the green of the first pixel.
        ASSERT_EQ(54u + 2 * 8, bytes.size());
        EXPECT_EQ(0xAA, bytes[55]);
    }
}

// Captures that cannot be written (a folder that does not exist) are said in one line for
// whoever runs the game, however many fail, whether listed by frame (ZEZOV_CAPTURE_FRAMES)
// or asked for the next present (a window script's capture); captures that are written say
// nothing.
TEST(GpuDevice, CapturesThatCannotBeWrittenAreSaidOnce)
{
    TestDevice d(2, 2);
    sys::GpuSurface* target = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->getRenderTarget(0, &target));
    TempDirectory dir;
    const struct
    {
        const char* folder; // below dir
        bool byFrame;
        bool written;
    } cases[] = {
        {"", true, true},         {"", false, true},
        {"/missing", true, false}, {"/missing", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.folder) + (c.byFrame ? " by frame" : " next present"));
        const std::string folder = dir.path() + c.folder;
        // Presenter and recorder are new for each case. Both cases with the missing folder expect
        // a line of their own, so a notice given by one presenter must not silence the next.
        sys::HeadlessPresenter presenter;
        NoticeRecorder notices;
        for (int frame = 1; frame <= 3; ++frame)
        {
            const std::string path = folder + "/f" + std::to_string(frame) + ".bmp";
            if (c.byFrame)
                presenter.captureFrame(static_cast<uint32_t>(frame), path);
            else
                presenter.captureNextPresent(path);
            ASSERT_EQ(0, presenter.present(*target));
        }
        notices.stop();
        EXPECT_EQ(std::ifstream(folder + "/f3.bmp").good(), c.written);
        if (c.written)
        {
            EXPECT_EQ(notices.lines(), std::vector<std::string>{});
            continue;
        }
        // Three captures failed but one line was said, and it names the first file, f1.
        ASSERT_EQ(notices.lines().size(), 1u);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test that leaves the end of the message open.
        EXPECT_EQ(notices.lines()[0].rfind("The frame capture \"" + folder +
                                               "/f1.bmp\" could not be written: No such file",
                                           0),
                  0u)
            << notices.lines()[0];
    }
    target->release();
}

TEST(GpuDevice, APresenterAskedToCaptureWritesOnlyItsNextPresent)
{
    TestDevice d(2, 2);
    sys::GpuSurface* target = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->getRenderTarget(0, &target));
    TempDirectory dir;
    const std::string next = dir.path() + "/next.bmp";
    const std::string kept = dir.path() + "/kept.bmp";
    sys::HeadlessPresenter presenter;
    const auto read = [](const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    };

    d->clear(0, nullptr, sys::kClearTarget, 0xFF00AA00u, 1.0f, 0);
    // Both requests wait for the same present, and the one that cannot be written must not stop
    // the other.
    presenter.captureNextPresent(next);
    presenter.captureNextPresent(dir.path() + "/no/such/folder/x.bmp"); // logged, skipped
    ASSERT_EQ(0, presenter.present(*target));
    // writeBmp saves the frame the presenter kept from its last present, which gives a reference
    // for the captured file.
    ASSERT_TRUE(presenter.writeBmp(kept.c_str()));
    const std::string first = read(next);
    EXPECT_EQ(first, read(kept));
    ASSERT_EQ(54u + 2 * 8, first.size());
    // The file was read into a string of char, where 0xAA may be negative, so the expected value
    // is cast to the same type.
    EXPECT_EQ(static_cast<char>(0xAA), first[55]);

    // A later frame leaves the capture alone.
    d->clear(0, nullptr, sys::kClearTarget, 0xFF0000BBu, 1.0f, 0);
    ASSERT_EQ(0, presenter.present(*target));
    target->release();
    // Had the request stayed active, the second present would have replaced the green frame with
    // the blue one.
    EXPECT_EQ(read(next), first);
}

TEST(GpuDevice, RenderTargetDataReadsBack)
{
    TestDevice d(4, 4);
    d->clear(0, nullptr, sys::kClearTarget, 0xFF00AA00u, 1.0f, 0);
    sys::GpuSurface* target = nullptr;
    d->getRenderTarget(0, &target);
    sys::GpuSurface* copy = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createOffscreenPlainSurface(4, 4, sys::Format::x8r8g8b8,
                                                          sys::Pool::systemMemory, &copy));
    ASSERT_EQ(sys::kGpuOk, d->getRenderTargetData(target, copy));
    sys::LockedRect locked;
    ASSERT_EQ(sys::kGpuOk, copy->lockRect(&locked, nullptr, sys::kLockReadOnly));
    // Four pixels of 4 bytes leave no gap between rows, so element 5 below is column 1 of row 1.
    // Its top byte is checked as well, although the format of the copy has no alpha.
    EXPECT_EQ(16, locked.pitch);
    EXPECT_EQ(0xFF00AA00u, static_cast<uint32_t*>(locked.bits)[5]);
    copy->unlockRect();
    copy->release();
    target->release();
}

TEST(GpuDevice, SystemReportsTheDisplayModeAndCaps)
{
    sys::GpuSystem* system = sys::GpuSystem::create();
    sys::DisplayMode mode;
    ASSERT_EQ(sys::kGpuOk, system->getAdapterDisplayMode(0, &mode));
    EXPECT_EQ(sys::Format::x8r8g8b8, mode.format);
    system->setDisplayMode({800, 600, 60, sys::Format::r5g6b5});
    system->getAdapterDisplayMode(0, &mode);
    EXPECT_EQ(23u, static_cast<uint32_t>(mode.format));
    // The version is set before the device is created and has to arrive in the device's caps. The
    // low word is 0x0100, just below the 0x0101 compared with further down.
    system->setVertexShaderVersion(0xFFFE0100u);
    sys::PresentParameters p = {};
    p.backBufferWidth = 8;
    p.backBufferHeight = 8;
    p.enableAutoDepthStencil = 1;
    p.autoDepthStencilFormat = sys::Format::d24s8;
    sys::GpuDevice* device = nullptr;
    ASSERT_EQ(sys::kGpuOk,
              system->createDevice(0, sys::kCreateSoftwareVertexProcessing, &p, &device));
    sys::DeviceCaps caps;
    device->getDeviceCaps(&caps);
    EXPECT_LT(caps.vertexShaderVersion & 0xFFFF, 0x0101u);
    device->release();
    system->release();
}

#ifdef ZEZOV_HAVE_SDL
TEST(GpuDevice, SdlPresenterShowsFramesInAWindow)
{
    // The dummy driver needs no display and loads no GL libraries.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no SDL video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 16, 16, 0);
    if (!window)
    {
        SDL_Quit();
        GTEST_SKIP() << "no SDL window: " << SDL_GetError();
    }
    {
        // The inner scope destroys the presenter before the window it draws to and before SDL
        // shuts down.
        sys::SdlPresenter presenter(window);
        sys::GpuSurface* surface =
            sys::GpuSurface::create(16, 16, sys::Format::x8r8g8b8, sys::kUsageRenderTarget,
                                    sys::Pool::defaultPool, nullptr);
        std::fill_n(surface->pixels(), 256, 0xFF336699u);
        // The second present shows that the first leaves the presenter usable.
        EXPECT_EQ(0, presenter.present(*surface));
        EXPECT_EQ(0, presenter.present(*surface));
        surface->release();
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
}
#endif

} // namespace
