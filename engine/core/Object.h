// The reference-counted object model: the counting interface, the counted
// base class and the holding pointer every shared object goes through.
#pragma once

namespace engine {

class Interface {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual int getRefCount() const = 0;

protected:
    ~Interface() = default;
};

class Object : public virtual Interface {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    void addRef() override { ++m_refCount; }
    void release() override;
    int getRefCount() const override { return m_refCount; }

    // Objects constructed and not yet destroyed; lets tests check that what
    // they built is freed again.
    static int liveCount();

private:
    int m_refCount = 0;
};

// Holds one reference on the object it points to for as long as it holds it.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) { reset(p); }
    RefPtr(const RefPtr& other) { reset(other.m_ptr); }
    RefPtr(RefPtr&& other) noexcept
        : m_ptr(other.m_ptr)
    {
        other.m_ptr = nullptr;
    }
    template <class U> RefPtr(const RefPtr<U>& other) { reset(other.get()); }
    ~RefPtr() { reset(nullptr); }

    RefPtr& operator=(T* p)
    {
        reset(p);
        return *this;
    }
    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = m_ptr;
            m_ptr = other.m_ptr;
            other.m_ptr = nullptr;
            if (old)
                old->release();
        }
        return *this;
    }

    // New reference first, then the old one goes: assigning the object
    // already held never destroys it.
    void reset(T* p)
    {
        if (p)
            p->addRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old)
            old->release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    T* m_ptr = nullptr;
};

} // namespace engine
