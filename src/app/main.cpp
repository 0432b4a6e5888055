#include "app/program.h"
#include "console/sdl/sdl_program.h"

int main() {
  return console::sdl::RunProgram([](console::Console& console) { app::RunProgramBody(console); });
}
