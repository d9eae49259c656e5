// Sends one datagram from a socket bound to 127.0.0.1 and keeps the socket open for a
// while, so that a receiver can look its owner up: udp_hold_sender <port> <text> <hold ms>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <ctime>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return 3;
    sockaddr_in local;
    memset(&local, 0, sizeof local);
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        return 4;
    sockaddr_in peer = local;
    peer.sin_port = htons(static_cast<unsigned short>(std::atoi(argv[1])));
    if (sendto(fd, argv[2], std::strlen(argv[2]), 0, reinterpret_cast<sockaddr *>(&peer), sizeof peer) < 0)
        return 5;
    const long hold = std::atol(argv[3]);
    timespec wait = {hold / 1000, (hold % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
    close(fd);
    return 0;
}
