/*
 * Runs each keyring request as a job that is a child of this object, and detaches unfinished jobs
 * on destruction so that they are not deleted with it.
 */
#include "KeyringPassword.h"

#include <qt6keychain/keychain.h>

KeyringPassword::~KeyringPassword()
{
    for (QKeychain::Job *job : findChildren<QKeychain::Job *>(Qt::FindDirectChildrenOnly))
        job->setParent(nullptr);
}

void KeyringPassword::read(const QString &account, std::function<void(const QString &)> found)
{
    auto *job = new QKeychain::ReadPasswordJob(service(), this);
    job->setKey(account);
    // With `this` as context, `found` is not called after this object is gone. An empty password
    // counts as none.
    connect(job, &QKeychain::Job::finished, this, [job, found = std::move(found)] {
        if (job->error() == QKeychain::NoError && !job->textData().isEmpty())
            found(job->textData());
    });
    job->start(); // deletes itself when finished
}

void KeyringPassword::store(const QString &account, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(service(), this);
    job->setKey(account);
    job->setTextData(password);
    job->start();
}
