#pragma once
// How the process ends when it is told to (SIGTERM, SIGINT, SIGHUP: a desktop's shutdown, a
// supervisor, Ctrl+C, a closed terminal) and when something below the program calls exit()
// (Qt does when the X display goes away). Either way a transaction left open on the campus
// database is rolled back, the databases are detached within the layer's time limit, and the
// process ends at once with a non-zero status: no dialog is answered on the way out and none
// of the client library's exit handlers runs (they wait for ever on an engine whose detach was
// given up). A signal is handled at the next turn of the event loop, so a save that is running
// ends first, whole; if the loop does not come back within a few seconds (a call that blocks)
// the process ends without it, and the engine keeps nothing of the unfinished transaction.

// Once, after the application object exists.
void InstalaTerminacion();

// The database client takes SIGINT and SIGTERM for itself when it is loaded (it then shuts the
// engine down under the window, which is left with dead connections): after each attach the
// program's own handling is put back.
void ReafirmaTerminacion();

// The normal end, with the status main() returns: its exit handlers run.
void TerminacionNormal(int Codigo);

// The status of a process ended by signal Senal.
constexpr int CodigoDeSenal(int Senal)
{
    return 128 + Senal;
}
