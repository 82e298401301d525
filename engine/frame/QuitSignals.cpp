/*
 * Stores a quit signal's number in a flag for the frame loop to poll.
 */
#include "engine/frame/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace QuitSignals {

namespace {

volatile std::sig_atomic_t received = 0;

void OnSignal(int signal) { received = signal; }

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  // SA_RESETHAND restores a signal's default action once it is handled; SA_RESTART resumes
  // interrupted system calls.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Received() { return received; }

void Forget() { received = 0; }

}  // namespace QuitSignals
