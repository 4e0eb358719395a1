// Signals and the delegates they call: a signal keeps an ordered list of
// connections, each one receiver object and one of its member functions, and
// emitting it calls them in connection order.
#pragma once

#include "engine/core/Trackable.h"

#include <cstddef>
#include <vector>

// The part of every signal that receivers reach without knowing its argument.
class SignalBase {
public:
    // Drops every connection to the receiver; the other connections keep
    // their order. The receiver no longer counts this signal among its own.
    virtual void disconnect(Trackable* receiver) = 0;
    // Connects to every function connected with receiver `from` the same
    // function of `to`, appended at the end; `to` then counts this signal
    // among its own, so that its destruction removes the copies.
    virtual void copyConnections(Trackable* from, Trackable* to) = 0;

protected:
    ~SignalBase() = default;
    static void track(Trackable* receiver, SignalBase* signal) { receiver->signalConnected(signal); }
    static void untrack(Trackable* receiver, SignalBase* signal) { receiver->signalDisconnected(signal); }
};

// One connection: a receiver and a member function taking the signal's
// argument.
template <class... Args> class Delegate {
public:
    virtual ~Delegate() = default;
    virtual Trackable* getTarget() const = 0;
    virtual void invoke(Args... args) = 0;
    virtual Delegate* clone() const = 0;
    // The same function bound to the object that owns `other`.
    virtual Delegate* cloneFor(Trackable* other) const = 0;
};

template <class T, class... Args> class MemberDelegate : public Delegate<Args...> {
public:
    using Method = void (T::*)(Args...);

    MemberDelegate(T* receiver, Method method)
        : m_receiver(receiver)
        , m_method(method)
    {
    }

    Trackable* getTarget() const override { return m_receiver; }
    void invoke(Args... args) override { (m_receiver->*m_method)(args...); }
    Delegate<Args...>* clone() const override { return new MemberDelegate(m_receiver, m_method); }
    Delegate<Args...>* cloneFor(Trackable* other) const override
    {
        return new MemberDelegate(static_cast<T*>(other), m_method);
    }

private:
    T* m_receiver;
    Method m_method;
};

// A signal carrying Args... (none, or one argument) to its receivers.
//
// Emission is safe against changes made by the receivers it calls: a
// connection dropped during an emission (its receiver disconnected or
// destroyed) is not called once dropped, and one made during an emission is
// first called by the next emission.
template <class... Args> class Signal : public SignalBase {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { disconnectAll(); }

    template <class R, class C> void connect(R* receiver, void (C::*method)(Args...))
    {
        C* target = receiver;
        m_delegates.push_back(new MemberDelegate<C, Args...>(target, method));
        track(target, this);
    }

    void emit(Args... args)
    {
        const std::size_t count = m_delegates.size();
        // A receiver may throw; the emission still ends and sweeps what was
        // dropped during it.
        struct EmissionScope {
            Signal& signal;
            explicit EmissionScope(Signal& s)
                : signal(s)
            {
                ++signal.m_emitting;
            }
            ~EmissionScope()
            {
                if (--signal.m_emitting == 0)
                    signal.sweep();
            }
        } scope(*this);
        // Mended: emission survives changes
        for (std::size_t i = 0; i < count; ++i) {
            if (Delegate<Args...>* d = m_delegates[i])
                d->invoke(args...);
        }
    }

    void disconnect(Trackable* receiver) override
    {
        for (Delegate<Args...>*& d : m_delegates) {
            if (d && d->getTarget() == receiver)
                drop(d);
        }
        // Mended: disconnect drops the record
        untrack(receiver, this);
        if (m_emitting == 0)
            sweep();
    }

    // Drops every connection; the receivers no longer count this signal.
    void disconnectAll()
    {
        for (Delegate<Args...>*& d : m_delegates) {
            if (d) {
                untrack(d->getTarget(), this);
                drop(d);
            }
        }
        if (m_emitting == 0)
            sweep();
    }

    void copyConnections(Trackable* from, Trackable* to) override
    {
        const std::size_t count = m_delegates.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_delegates[i] && m_delegates[i]->getTarget() == from) {
                m_delegates.push_back(m_delegates[i]->cloneFor(to));
                // Mended: copied connections are recorded
                track(to, this);
            }
        }
    }

    std::size_t connectionCount() const
    {
        std::size_t n = 0;
        for (const Delegate<Args...>* d : m_delegates)
            n += d != nullptr;
        return n;
    }

private:
    // A dropped delegate leaves a hole in the list until no emission is
    // running, and is destroyed only then: the one being called may be it.
    void drop(Delegate<Args...>*& d)
    {
        m_dropped.push_back(d);
        d = nullptr;
    }

    void sweep()
    {
        for (Delegate<Args...>* d : m_dropped)
            delete d;
        m_dropped.clear();
        std::erase(m_delegates, nullptr);
    }

    std::vector<Delegate<Args...>*> m_delegates;
    std::vector<Delegate<Args...>*> m_dropped;
    int m_emitting = 0;
};
