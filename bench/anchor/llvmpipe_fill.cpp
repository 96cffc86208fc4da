// The fill-rate anchor's workload (bench/AnchorWorkload.h) drawn through OpenGL 3.3 on Mesa's
// llvmpipe, headless: EGL's surfaceless platform and a framebuffer object with an RGBA8
// colour and a 24-bit depth renderbuffer. bench/compare-anchor.sh builds it apart from the
// project (it needs libegl-dev and libgl-dev) and runs it beside bench_gpu_fillrate.
//
// Each case: five frames to warm up, then frames for at least the given seconds; a frame is
// one clear, one draw and a flush, with a finish before the clock stops. Prints one line a
// case: its name and the milliseconds a frame. llvmpipe's threads are LP_NUM_THREADS's (the
// variable is read when the driver loads, so each setting is a process of its own).
//
//   llvmpipe_fill [seconds per case, default 1]
#define GL_GLEXT_PROTOTYPES 1
#include "bench/AnchorWorkload.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr int kWidth = AnchorWorkload::kWidth, kHeight = AnchorWorkload::kHeight;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "llvmpipe_fill: %s\n", what.c_str());
    std::exit(1);
}

void checkGl(const char* where)
{
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        fail(std::string("OpenGL error ") + std::to_string(error) + " at " + where);
}

// A GL 3.3 core context without a surface.
void makeContext()
{
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        fail("EGL has no surfaceless platform (Mesa's EGL is needed)");
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        fail("no eglGetPlatformDisplayEXT");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) ||
        !eglBindAPI(EGL_OPENGL_API))
        fail("the surfaceless EGL display does not initialise");
    EGLConfig config = nullptr;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_no_config_context"))
    {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted, &config, 1, &count) || count < 1)
            fail("no EGL configuration for OpenGL");
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        fail("no OpenGL 3.3 core context");
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe"))
        fail(std::string("the renderer is not llvmpipe: ") + (renderer ? renderer : "none"));
}

// Kinds of shading: 0 flat colour (the last vertex's), 1 one texture times the vertex colour,
// 2 two textures times the vertex colour.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv0;
layout(location = 2) in vec2 uv1;
layout(location = 3) in vec4 colour;
#if KIND == 0
flat out vec4 shade;
#else
out vec4 shade;
out vec2 coord0;
out vec2 coord1;
#endif
void main()
{
    gl_Position = vec4(position, 1.0);
    shade = colour;
#if KIND != 0
    coord0 = uv0;
    coord1 = uv1;
#endif
}
)";

constexpr const char* kFragmentShader = R"(
#if KIND == 0
flat in vec4 shade;
#else
in vec4 shade;
in vec2 coord0;
in vec2 coord1;
uniform sampler2D texture0;
uniform sampler2D texture1;
#endif
out vec4 colour;
void main()
{
#if KIND == 0
    colour = shade;
#elif KIND == 1
    colour = texture(texture0, coord0) * shade;
#else
    colour = texture(texture0, coord0) * texture(texture1, coord1) * shade;
#endif
}
)";

GLuint compile(GLenum type, int kind, const char* source)
{
    const std::string header = "#version 330 core\n#define KIND " + std::to_string(kind) + "\n";
    const char* parts[2] = {header.c_str(), source};
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        fail(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

GLuint program(int kind)
{
    const GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, kind, kVertexShader));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, kind, kFragmentShader));
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok)
        fail("a program does not link");
    glUseProgram(p);
    if (kind != 0)
    {
        glUniform1i(glGetUniformLocation(p, "texture0"), 0);
        glUniform1i(glGetUniformLocation(p, "texture1"), 1);
    }
    return p;
}

// Trilinear, repeating, with every level made by OpenGL.
GLuint texture(const std::vector<AnchorWorkload::Texel>& image)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, AnchorWorkload::kTextureSize,
                 AnchorWorkload::kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// An RGBA8 colour and 24-bit depth target of the workload's size, cleared as the device's.
void makeTarget()
{
    GLuint framebuffer = 0, buffers[2] = {};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        fail("the framebuffer is not complete");
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0x1A / 255.0f, 0x33 / 255.0f, 0x4D / 255.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

GLuint vertexArray(const std::vector<AnchorWorkload::Vertex>& vertices)
{
    using Vertex = AnchorWorkload::Vertex;
    GLuint array = 0, buffer = 0;
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u0)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u1)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    return array;
}

void frame(GLsizei vertexCount)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glFlush(); // hands the frame to the rasteriser, as a swap would
}

// The fragments of one frame that pass the depth test.
GLuint passedFragments(GLsizei vertexCount)
{
    GLuint query = 0, passed = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    frame(vertexCount);
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &passed);
    glDeleteQueries(1, &query);
    return passed;
}

// Milliseconds a frame of one case.
double measure(AnchorWorkload::Case which, const GLuint programs[3], double seconds)
{
    const AnchorWorkload& workload = AnchorWorkload::get();
    const std::vector<AnchorWorkload::Vertex>& vertices = workload.vertices[which];
    const GLsizei count = static_cast<GLsizei>(vertices.size());
    glUseProgram(programs[which == AnchorWorkload::kFlat ? 0
                          : which == AnchorWorkload::kTwoTextures ? 2
                                                                  : 1]);
    glBindVertexArray(vertexArray(vertices));
    if (which == AnchorWorkload::kBlend)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        glDisable(GL_BLEND);
    // Every layer of the layered cases passes: a frame that draws less is no measure.
    const GLuint passed = passedFragments(count);
    if (which != AnchorWorkload::kScene && passed != 4u * kWidth * kHeight)
        fail(std::string(AnchorWorkload::kCaseNames[which]) + ": " + std::to_string(passed) +
             " fragments passed, not every pixel of four layers");
    for (int warm = 0; warm < 5; ++warm)
        frame(count);
    glFinish();
    checkGl(AnchorWorkload::kCaseNames[which]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long frames = 0;
    do
    {
        frame(count);
        ++frames;
    } while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
    glFinish();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return elapsed * 1000.0 / static_cast<double>(frames);
}

} // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    if (argc > 2 || !(seconds > 0.0))
        fail("usage: llvmpipe_fill [seconds per case]");
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
    makeContext();
    makeTarget();
    const AnchorWorkload& workload = AnchorWorkload::get();
    glActiveTexture(GL_TEXTURE0);
    texture(workload.textures[0]);
    glActiveTexture(GL_TEXTURE1);
    texture(workload.textures[1]);
    const GLuint programs[3] = {program(0), program(1), program(2)};
    checkGl("set-up");
    for (int c = 0; c < AnchorWorkload::kCaseCount; ++c)
    {
        const auto which = static_cast<AnchorWorkload::Case>(c);
        std::printf("%s %.4f\n", AnchorWorkload::kCaseNames[c], measure(which, programs, seconds));
        std::fflush(stdout);
    }
    return 0;
}
