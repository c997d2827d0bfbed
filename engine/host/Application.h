#pragma once

// The application object a host runs: the game derives from it (one instance per process) and the
// host calls it when launching has finished and when the app leaves or re-enters the foreground.

#include <string>

namespace eng {

class Application {
 public:
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Called by the host before it makes the window and GL context (which takes a while): for start-up
  // work that needs neither, such as starting picture decodes (TextureCache::prefetch).
  virtual void applicationWillStart() {}
  // Set up the director (design resolution, animation interval) and run the first scene.
  // Returning false makes the host quit.
  virtual bool applicationDidFinishLaunching() = 0;
  // Window minimised or focus lost; and back again.
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // The live instance, or null.
  static Application* getInstance();

  // The application's name: the window title, the start of the host's messages, and (in lower
  // case) the name of the settings store's default folder.
  const std::string& getName() const { return m_name; }

 protected:
  explicit Application(std::string name);

 private:
  std::string m_name;
};

}  // namespace eng
