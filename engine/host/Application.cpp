#include "engine/host/Application.h"

#include "engine/platform/Log.h"

namespace eng {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
  if (g_instance) logError("Application: a second application object replaces the first");
  g_instance = this;
}

Application::~Application() {
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
  return g_instance;
}

}  // namespace eng
