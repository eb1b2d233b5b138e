// A private X server for the tests and benchmarks that draw: starts Xvfb on a free display
// (it picks the number itself), points DISPLAY at it and asks Mesa for its software renderer.
#pragma once

#include <string>

namespace testing_support {

class Xvfb {
  public:
    // Starts the server for width x height x 24; available() tells whether it came up.
    explicit Xvfb(int width = 1280, int height = 720);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    bool available() const { return pid_ > 0; }
    const std::string& why() const { return why_; }

    // One server per process, started on first use.
    static Xvfb& Shared();

  private:
    int pid_ = -1;
    std::string why_;
};

}  // namespace testing_support
