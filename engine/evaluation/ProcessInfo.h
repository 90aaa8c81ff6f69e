#pragma once

// The processes of a distributed calculation: clients ask, dispatchers hand on, servers calculate.

#include <array>
#include <string>
#include <vector>

class SimDocElement;

class ProcessInfo {
public:
    static constexpr std::size_t maxIpLength = 15;

    virtual ~ProcessInfo() = default;

    /// False, keeping the old address, for one that is missing, empty or too long.
    bool SetIP(const char* address);
    /// Null while none is set.
    const char* GetIP() const { return m_ip.empty() ? nullptr : m_ip.c_str(); }
    void SetPortA(int port) { m_port = port; }
    int GetPort() const { return m_port; }
    void SetProcessID(int id) { m_processId = id; }
    int GetProcessID() const { return m_processId; }
    void SetIsThisProcess(bool isThis) { m_isThisProcess = isThis; }
    bool GetIsThisProcess() const { return m_isThisProcess; }

    /// A document element carries nothing that a process record needs.
    virtual bool FromSimDocElement(SimDocElement*) { return true; }
    /// False, changing nothing, when the other has no address.
    bool Duplicate(const ProcessInfo* other);

    /// The first record with the probe's address, port and process id. One without an address matches none.
    static ProcessInfo* GetProcessInVector(const ProcessInfo* probe, const std::vector<ProcessInfo*>& records);

    /// For the owner's use; Duplicate carries them along.
    std::array<double, 7> furtherValues = {};
    int furtherCount = 0;

private:
    std::string m_ip;
    int m_port = 0;
    int m_processId = 0;
    bool m_isThisProcess = false;
};

class ServerInfo : public ProcessInfo {
public:
    static constexpr int firstStatus = 401;
    static constexpr int lastStatus = 407;

    void SetChargeRate(double rate) { m_chargeRate = rate; }
    double GetChargeRage() const { return m_chargeRate; }
    /// False, changing nothing, for a code outside the range.
    bool SetStatus(int status);
    int GetStatus() const { return m_status; }

    bool Duplicate(const ServerInfo* other);

private:
    double m_chargeRate = -1.0;
    int m_status = firstStatus;
};

class ClientGuiInfo;

template <class T>
using ProcessInfoSet = std::vector<T>;

/// Its sets refer to records that others own.
class DispatcherInfo : public ProcessInfo {
public:
    /// Appends the other's sets to its own.
    bool Duplicate(const DispatcherInfo* other);

    ProcessInfoSet<ClientGuiInfo*> clients;
    ProcessInfoSet<DispatcherInfo*> dispatchers;
    ProcessInfoSet<ServerInfo*> servers;
};

class ClientGuiInfo : public ProcessInfo {
public:
    static constexpr std::size_t maxNameLength = 11;

    /// False, keeping the old name, for one that is missing, empty or too long.
    bool SetName(const char* name);
    /// Null while none is set.
    const char* GetName() const { return m_name.empty() ? nullptr : m_name.c_str(); }

    bool Duplicate(const ClientGuiInfo* other) { return ProcessInfo::Duplicate(other) && SetName(other->GetName()); }

    std::vector<DispatcherInfo> dispatchers;

private:
    std::string m_name;
};
