#pragma once
// A relay between the client and the test server that can be cut at will: to the client it is
// the server stopping (corta), answering nothing (congela) or coming back (reanuda), and the
// server of the run is left alone. Connect through it as "127.0.0.1/<puerto()>:<path>".

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace prueba {

class Relevo {
public:
    Relevo(const std::string &host, int puerto);
    // To the server of the run (TZM_PRUEBA_SERVIDOR, "host/port")
    static Relevo *AlServidorDePrueba();
    ~Relevo();
    Relevo(const Relevo &) = delete;
    Relevo &operator=(const Relevo &) = delete;

    int puerto() const { return puerto_; }
    // What a user types to reach Archivo through the relay
    std::string destino(const std::string &Archivo) const;

    // The server stops answering but the connections stay open: a call waits for ever
    void congela();
    // Every connection through the relay is closed at once, and new ones are refused until
    // reanuda(); returns when they are closed
    void corta();
    // New connections reach the server again
    void reanuda();

private:
    void manda(char orden);
    void corre();

    int escucha_ = -1, puerto_ = 0, aviso_[2] = {-1, -1};
    sockaddr_in destino_{};
    std::atomic<bool> congelado_{false};
    std::thread hilo_;
    std::mutex m_;
    std::condition_variable cv_;
    int cortes_ = 0;    // cuts carried out by the relay's thread
    int pedidos_ = 0;   // cuts asked for
};

}   // namespace prueba
