// The program's command line.
//
//   florvane [--home DIR]                  the shop program: splash, log-in, main window
//   florvane --version                     print the program's version
//   florvane [--home DIR] --demo           make a new home folder holding the demo shop, exit
//   florvane [--home DIR] --maintain       create or upgrade the database, describe it, exit
//   florvane [--home DIR] --status         describe the database without changing anything
//   florvane [--home DIR] --check          audit the stored data; one line per finding, exit 3 if any
//   florvane [--home DIR] --set-server HOST PORT DATABASE USER   (password read from standard input)
//   florvane [--home DIR] --use-local      remove the server setting: use the local database again
//   florvane [--home DIR] --receipt KIND NUMBER --raw FILE [--work-date yyyy-MM-dd]
//                                          write a receipt's printer bytes (KIND order, stored-value or
//                                          arrangement); reads only, takes no lock
//   florvane [--home DIR] --print KIND NUMBER --pdf FILE [--work-date yyyy-MM-dd]
//                                          write an A4 document to PDF; reads only, takes no lock
//   florvane [--home DIR] --incoming-call NUMBER
//                                          hand an incoming call's number to the program running on
//                                          that home folder (comm/call_handover.h); exits 1 when
//                                          none runs, 2 when it refused the number
#pragma once

#include <QCommandLineParser>

namespace fv {

void addOptions(QCommandLineParser& cli);
// True for the options that run without a window (maintenance, help and version).
bool wantsMaintenance(int argc, char** argv);

}  // namespace fv
