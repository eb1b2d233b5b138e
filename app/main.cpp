#include "app/Cli.h"
#include "app/Windowed.h"

int main(int argc, char** argv) {
    return app::Run(argc, argv, &app::RunWindowed);
}
