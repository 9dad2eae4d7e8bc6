// Pictures of the run: the screen as it was last drawn, to a PNG file.
#include "app/CommandTable.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "platform/media/PngFile.h"
#include "platform/media/Screen.h"

namespace bd {

void addWindowCommands(CommandTable& t) {
    t.add({"screenshot", "screenshot FILE.png",
           "write the frame drawn last to FILE.png (in a window the real frame, headless the "
           "capture's picture)",
           [](Args& args) -> Step {
               const std::string file = args.word("FILE.png");
               // The length is tested first, since size() - 4 would wrap around for a shorter
               // name. Five is the minimum because something must precede the ending: "a.png"
               // passes, ".png" does not, and neither does "a.PNG".
               if (file.size() < 5 || file.substr(file.size() - 4) != ".png")
                   args.fail("FILE.png must end in .png, not \"" + file + "\"");
               return [file](Session& s) -> std::optional<Failure> {
                   // The picture is taken when the step runs, not when the command is parsed.
                   const auto photo = s.engine().service<Screen>().captureLastFrame();
                   std::string error;
                   if (!writePng(*photo, file, error))
                       throw ScriptError("screenshot: " + error);
                   return std::nullopt;
               };
           }});
}

}  // namespace bd
