/*
 * Starts the program, giving app::Run the function that opens windows.
 */
#include "app/Cli.h"
#include "app/WindowModule.h"

int main(int argc, char** argv) {
    return app::Run(argc, argv, &app::RunWindowedModule);
}
