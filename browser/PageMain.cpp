// lifeexp in a web page: the questionnaire on the page's terminal, shown by
// the terminal display and typed into through the terminal's key decoder, as
// on any terminal. The row width is chosen at start as on a terminal, from
// the columns of the terminal's font that fit across the page.
#include "Version.h"
#include "browser/Page.h"
#include "browser/PageKeySource.h"
#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/TerminalDisplay.h"
#include "platform/TerminalSession.h"
#include "questionnaire/Questionnaire.h"

int main() {
    using namespace lifeexp;
    page::showVersion(kVersion);
    const int width = rowWidthFor(page::columnsThatFit());
    page::openTerminal(width);
    PageSink sink;
    TerminalDisplay display(sink, width);
    PageKeySource keys;
    Console console(display, keys);
    Questionnaire questionnaire;
    runProgram(console, questionnaire);
    page::runEnded();
    return 0;
}
