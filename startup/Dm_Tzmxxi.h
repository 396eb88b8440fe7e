// The second data module: created after Dm_Sistema, it sets the short date format once more.
// Nothing refers to it afterwards.
#pragma once

class TDm_Tzmxxi {
public:
    TDm_Tzmxxi();    // Dm_TzmxxiCreate
    ~TDm_Tzmxxi();   // DataModuleDestroy: nothing
    TDm_Tzmxxi(const TDm_Tzmxxi &) = delete;
    TDm_Tzmxxi &operator=(const TDm_Tzmxxi &) = delete;

private:
    void Dm_TzmxxiCreate();
};

extern TDm_Tzmxxi *Dm_Tzmxxi;
