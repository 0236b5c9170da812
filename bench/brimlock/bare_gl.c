/* The floor for the game's start through OpenGL: a bare program that does what any GL program
 * must before its first frame and nothing more. It opens SDL's video, a window of the game's
 * size and a GL context, compiles and links a GLSL program, uploads one picture of the
 * window's size, draws it and shows the frame, then quits. brimlock_bench.sh times it as it
 * times the game (swap_clock.c notes the frame). */
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>

enum { c_Width = 800, c_Height = 600 };

static const char * const c_VertexShader =
    "#version 120\n"
    "attribute vec2 position;\n"
    "varying vec2 coordinate;\n"
    "void main() {\n"
    "    coordinate = position * 0.5 + 0.5;\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "}\n";

static const char * const c_FragmentShader =
    "#version 120\n"
    "uniform sampler2D picture;\n"
    "varying vec2 coordinate;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(picture, coordinate);\n"
    "}\n";

static GLuint Compile(GLenum kind, const char * source)
{
    const GLuint shader = glCreateShader(kind);
    GLint compiled = 0;
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        fprintf(stderr, "bare_gl: a shader does not compile\n");
        exit(1);
    }
    return shader;
}

int main(void)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "bare_gl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window * window = SDL_CreateWindow("bare_gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, c_Width,
                                           c_Height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "bare_gl: %s\n", SDL_GetError());
        return 1;
    }

    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, c_VertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, c_FragmentShader));
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    glUseProgram(program);

    unsigned char * pixels = malloc((size_t)c_Width * c_Height * 4);
    for (size_t i = 0; i < (size_t)c_Width * c_Height * 4; ++i) {
        pixels[i] = (unsigned char)(i * 7);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c_Width, c_Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    free(pixels);

    static const GLfloat c_Quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glViewport(0, 0, c_Width, c_Height);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, c_Quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glFinish();
    SDL_GL_SwapWindow(window);

    glDeleteTextures(1, &texture);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
