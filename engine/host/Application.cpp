/*
 * Keeps the process-wide pointer to the application object, and has the constructor derive the
 * settings folder's name from the application's name before a host calls into it.
 */
#include "engine/host/Application.h"

#include <cctype>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

namespace eng {
namespace {
Application* g_instance = nullptr;
}

Application::Application(std::string name) : m_name(std::move(name)) {
  if (g_instance) logError("Application: a second application object replaces the first");
  g_instance = this;
  std::string folder;
  for (char c : m_name) folder += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  UserDefault::setAppFolderName(folder);
  FileUtils::getInstance()->setAppFolderName(folder);
}

Application::~Application() {
  // A later object may hold the slot by now, so it is cleared only by its holder.
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() {
  return g_instance;
}

}  // namespace eng
