/* The floor of any process that prints a run's transcript: a static C
 * program that reads its standard input to the end, as the questionnaire
 * does, and writes the transcript's bytes, held in its image, with one
 * write(). TRANSCRIPT names the file whose bytes it holds. */
#include <unistd.h>

__asm__(
    ".section .rodata\n"
    ".global transcript_begin\n"
    "transcript_begin:\n"
    ".incbin \"" TRANSCRIPT
    "\"\n"
    ".global transcript_end\n"
    "transcript_end:\n"
    ".previous\n");

extern const char transcript_begin[];
extern const char transcript_end[];

int main(void) {
    char input[4096];
    while (read(STDIN_FILENO, input, sizeof input) > 0) {
    }
    const char* next = transcript_begin;
    while (next < transcript_end) {
        const ssize_t written = write(STDOUT_FILENO, next, (size_t)(transcript_end - next));
        if (written <= 0) return 1;
        next += written;
    }
    return 0;
}
