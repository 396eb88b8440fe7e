/*
 * Forwards TCP connections from a loopback port to a target host and port on a background thread,
 * and lets a test interrupt that traffic. Public calls never touch the sockets: they write a
 * one-byte order into a pipe that the thread's poll wakes on. corta then waits on a condition
 * variable until the thread counts the cut as done. Each accepted client is paired with its own
 * connection to the target, and bytes are copied both ways until either side closes.
 */
#include "tests/support/Relevo.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace prueba {

namespace {

constexpr char kFin = 0, kCongela = 1, kCorta = 2, kReanuda = 3;

}   // namespace

Relevo::Relevo(const std::string &host, int puerto)
{
    escucha_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port zero in the zeroed address lets the system pick a free port, which getsockname reads
    // back.
    bind(escucha_, reinterpret_cast<sockaddr *>(&a), sizeof a);
    listen(escucha_, 8);
    socklen_t n = sizeof a;
    getsockname(escucha_, reinterpret_cast<sockaddr *>(&a), &n);
    puerto_ = ntohs(a.sin_port);
    destino_.sin_family = AF_INET;
    destino_.sin_port = htons(static_cast<uint16_t>(puerto));
    inet_pton(AF_INET, host.c_str(), &destino_.sin_addr);
    if (pipe(aviso_) != 0)
        aviso_[0] = aviso_[1] = -1;
    hilo_ = std::thread([this] { corre(); });
}

Relevo *Relevo::AlServidorDePrueba()
{
    const char *servidor = std::getenv("TZM_PRUEBA_SERVIDOR");
    if (!servidor)
        return nullptr;
    const std::string s(servidor);
    const auto barra = s.find('/');
    if (barra == std::string::npos)
        return nullptr;
    // "srv/3050" gives host "srv" and port 3050. With no variable or no slash there is no relay.
    // The caller owns the returned object.
    return new Relevo(s.substr(0, barra), std::atoi(s.c_str() + barra + 1));
}

Relevo::~Relevo()
{
    // The thread must leave its loop before the descriptors it polls are closed.
    manda(kFin);
    hilo_.join();
    close(escucha_);
    close(aviso_[0]);
    close(aviso_[1]);
}

std::string Relevo::destino(const std::string &Archivo) const
{
    return "127.0.0.1/" + std::to_string(puerto_) + ":" + Archivo;
}

void Relevo::manda(char orden)
{
    [[maybe_unused]] auto r = write(aviso_[1], &orden, 1);
}

void Relevo::congela()
{
    congelado_ = true;
    // The flag is set first so that the thread, woken by the order, rebuilds its poll set without
    // the listener and the pairs, leaving their data unread.
    manda(kCongela);
}

void Relevo::corta()
{
    std::unique_lock<std::mutex> l(m_);
    // The number is taken before the order is sent, so the wait below ends only once the thread
    // has handled this cut or stopped.
    const int pedido = ++pedidos_;
    l.unlock();
    manda(kCorta);
    l.lock();
    cv_.wait(l, [&] { return cortes_ >= pedido; });
}

void Relevo::reanuda()
{
    manda(kReanuda);
}

void Relevo::corre()
{
    std::vector<int> pares;   // client, server, client, server...
    bool caido = false;
    char buf[65536];
    const auto cierraTodo = [&] {
        for (int s : pares) {
            shutdown(s, SHUT_RDWR);
            close(s);
        }
        pares.clear();
    };
    for (;;) {
        // The pipe is always at index 0. The rest is added only when not frozen; then fds[1] is
        // the listener and fds[2+k] matches pares[k].
        std::vector<pollfd> fds{{aviso_[0], POLLIN, 0}};
        if (!congelado_) {
            fds.push_back({escucha_, POLLIN, 0});
            for (int s : pares)
                fds.push_back({s, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents) {
            char c = kFin;
            if (read(aviso_[0], &c, 1) != 1 || c == kFin)
                break;
            if (c == kCorta) {
                cierraTodo();
                caido = true;
                congelado_ = false;
                std::lock_guard<std::mutex> l(m_);
                ++cortes_;
                cv_.notify_all();
            } else if (c == kReanuda) {
                caido = false;
            }
            continue;
        }
        if (congelado_)
            continue;
        if (fds[1].revents & POLLIN) {
            const int c = accept(escucha_, nullptr, nullptr);
            // After a cut, no connection to the server is tried until reanuda clears caido.
            const int s = caido ? -1 : socket(AF_INET, SOCK_STREAM, 0);
            if (s >= 0 && connect(s, reinterpret_cast<const sockaddr *>(&destino_), sizeof destino_) == 0) {
                pares.push_back(c);
                pares.push_back(s);
            } else {
                // The server is down: the client is refused at once
                close(c);
                if (s >= 0)
                    close(s);
            }
        }
        std::vector<bool> muerto(pares.size() / 2, false);
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents || muerto[(i - 2) / 2])
                continue;
            // Sides alternate client, server, so k^1 is the partner: 4 pairs with 5 and 5 with 4,
            // and k/2 is the pair.
            const std::size_t k = i - 2, otro = k ^ 1u;
            const ssize_t n = read(pares[k], buf, sizeof buf);
            if (n <= 0 || write(pares[otro], buf, static_cast<std::size_t>(n)) != n)
                muerto[k / 2] = true;
        }
        // A side that closed closes the other: the pair is gone
        std::vector<int> vivos;
        for (std::size_t j = 0; j < muerto.size(); ++j) {
            if (muerto[j]) {
                for (int s : {pares[2 * j], pares[2 * j + 1]}) {
                    shutdown(s, SHUT_RDWR);
                    close(s);
                }
            } else {
                vivos.push_back(pares[2 * j]);
                vivos.push_back(pares[2 * j + 1]);
            }
        }
        pares.swap(vivos);
    }
    cierraTodo();
    // Whoever waits for a cut is let go
    std::lock_guard<std::mutex> l(m_);
    // Setting the count past every request lets any corta still waiting return once the thread has
    // ended.
    cortes_ = pedidos_ + 1000;
    cv_.notify_all();
}

}   // namespace prueba
