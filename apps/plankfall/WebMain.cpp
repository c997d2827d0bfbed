// The game in the browser: the same play flow as the desktop game (apps/plankfall/main.cpp) in the
// web host. The page's URL parameters are its command line: "?level=3&verbose" is
// "--level 3 --verbose", and "?script=flows/NAME.flow" plays a script from the data package
// (a relative path is below /data); its results go to the browser's console, ending with
// "plankfall: exit status N".

#include <emscripten.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PlankfallVersion.h"
#include "apps/plankfall/PlayFlow.h"
#include "apps/plankfall/ScriptDriver.h"
#include "engine/base/Ref.h"
#include "apps/plankfall-sim/GameDriver.h"
#include "engine/director/Director.h"
#include "engine/host/WebHost.h"
#include "engine/scene/Scene.h"
#include "gameplay/HelloWorld.h"
#include "services/GameEngine.h"
#include "services/ZVInApp.h"

// What the page's tests read while they play by touch (the script's expect commands read the same).
extern "C" {
EMSCRIPTEN_KEEPALIVE int pf_web_screen_state() {
  return GameEngine::getinstance()->getCurrentScene();
}
EMSCRIPTEN_KEEPALIVE int pf_web_level() {
  return HelloWorld::getLevel();
}
EMSCRIPTEN_KEEPALIVE int pf_web_coins() {
  return ZVInApp::getinstance()->getTotalCoinsEarned();
}
// The level in play's hint cuts in design points, "x1,y1,x2,y2;..." (empty outside a level), as
// the simulator's hint replay places them. The caller frees the text.
EMSCRIPTEN_KEEPALIVE char* pf_web_hint_cuts() {
  std::string text;
  if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene()) {
    for (eng::Node* child : scene->getChildren()) {
      auto* game = dynamic_cast<HelloWorld*>(child);
      if (game == nullptr) continue;
      const eng::Vec2 c = game->getWindowCentre();
      const float dy = c.y + game->getVisibleRect().getMinY();
      char cut[96];
      for (const pf::sim::Cut& h : pf::sim::hintCutsOf(*game)) {
        std::snprintf(cut, sizeof cut, "%s%.1f,%.1f,%.1f,%.1f", text.empty() ? "" : ";", h.x1 + c.x, h.y1 + dy,
                      h.x2 + c.x, h.y2 + dy);
        text += cut;
      }
      break;
    }
  }
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
}

namespace {

// Lives as long as the page: main() returns while the browser runs the frames.
pf::play::PlayApp* g_app = nullptr;
eng::WebHost* g_host = nullptr;
eng::RefPtr<script::ScriptDriver> g_driver;

void reportStatus(int status) {
  std::printf("plankfall: exit status %d\n", status);
  std::fflush(stdout);
  EM_ASM({ Module.pfExitStatus = $0; if (Module.pfExited) Module.pfExited($0); }, status);
}

void finished(int status) {
  reportStatus(g_driver ? g_driver->exitCode(status) : status);
}

// "?a=1&b&c=x%20y" as "--a 1 --b --c x y".
std::vector<std::string> urlArguments() {
  char* query = reinterpret_cast<char*>(EM_ASM_INT({
    var q = (typeof location !== "undefined" && location.search) ? location.search : "";
    return stringToNewUTF8(q);
  }));
  std::string text = query ? query : "";
  std::free(query);
  std::vector<std::string> args;
  if (!text.empty() && text[0] == '?') text.erase(0, 1);
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        out += ' ';
      } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      args.push_back("--" + decode(part.substr(0, eq)));
      if (eq != std::string::npos) args.push_back(decode(part.substr(eq + 1)));
    }
    start = end + 1;
  }
  return args;
}

int fail(const std::string& message, int status) {
  std::fprintf(stderr, "plankfall: %s\n", message.c_str());
  reportStatus(status);
  return status;
}

}  // namespace

int main() {
  std::printf("plankfall %s (web)\n", PF_VERSION);
  std::vector<std::string> args = urlArguments();
  pf::play::PlayOptions play;
  std::string error;
  if (!pf::play::takePlayArguments(args, play, error)) return fail(error, 2);
  std::string scriptPath;
  std::vector<script::Command> commands;
  if (!script::takeScriptArgument(args, scriptPath, error)) return fail(error, 2);
  if (!scriptPath.empty() && scriptPath[0] != '/') scriptPath = std::string(eng::WebHost::kDataRoot) + "/" + scriptPath;
  if (!scriptPath.empty() && !script::loadScript(scriptPath, commands, error)) return fail(error, 2);
  std::vector<const char*> hostArgs = {"plankfall"};
  for (const std::string& a : args) hostArgs.push_back(a.c_str());
  eng::HostOptions options;
  if (!eng::parseHostOptions(static_cast<int>(hostArgs.size()), hostArgs.data(), options, error))
    return fail(error, 2);
  // A script counts frames: fixed steps, as on the desktop.
  if (!scriptPath.empty()) options.fixedSteps = true;
  g_app = new pf::play::PlayApp(play);
  g_host = new eng::WebHost(options);
  g_host->setFinishedListener(&finished);
  if (!scriptPath.empty()) {
    auto* made = new script::ScriptDriver(scriptPath, commands, g_app);
    g_driver = made;
    made->release();
    g_driver->start();
  }
  const int status = g_host->start(*g_app);
  if (status != 0) reportStatus(status);
  return status;
}
